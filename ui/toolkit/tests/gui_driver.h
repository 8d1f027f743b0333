// What the toolkit's GUI tests ask of the platform they run on: pumping the
// window thread, starting the X-side tools (xdotool, ImageMagick's import),
// reading the screen and asking where a window is. The GTK host answers from
// GDK; the Win32 host under Wine starts the Linux tools through Wine and asks
// X for a window by its title.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/toolkit/skin_window.h"

namespace guitest {

// Empty when the tests can drive this display; else why not.
std::string DisplayUnavailable();

// Handles what the window thread has pending, without waiting.
void PumpPending();

// Runs a shell command line on the X side: waited for, its exit code; else
// started in the background (0, or -1 when it could not start).
int RunTool(const std::string& command, bool wait);

// The screen's pixels in the rectangle (root coordinates) as RGB bytes, row
// by row; empty when the screen could not be read.
std::string ScreenPixels(int x, int y, int width, int height);

// Where the window is now, as its own window system has it.
toolkit::Rect Origin(const toolkit::SkinWindow& window);

// Where the X server shows the window (found by its title where the host has
// no other way); false while it is not there.
bool OnScreen(const toolkit::SkinWindow& window, const std::string& title, toolkit::Rect* where);

// Whether the window is shown; callable from any thread.
bool IsShown(const toolkit::SkinWindow& window);

// Whether the window system itself takes input for the window (where the host
// keeps that state only in the toolkit, its answer).
bool SystemEnablesInput(const toolkit::SkinWindow& window);

// Asks the window to close as the window manager or Alt+F4 would.
void RequestClose(toolkit::SkinWindow& window);

// Presses Escape in the shown window; true when the key reached it (and,
// where the host says so, was swallowed there).
bool PressEscape(toolkit::SkinWindow& window, const std::string& title);

// Runs fn on the window thread once ms have passed, from whatever loop is
// dispatching then (a modal loop, a message box).
void RunLater(std::function<void()> fn, int ms);

// Checks what becomes of a task still queued for a window just destroyed,
// whose captures include witness: a host that frees such tasks with the
// window has let witness go already.
void ExpectQueuedTaskFreedOnDestroy(const std::shared_ptr<int>& witness);

}  // namespace guitest
