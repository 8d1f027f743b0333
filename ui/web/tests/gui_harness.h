// What the web view tests share: a GTK main loop driven while waiting, scripts
// run in a view with their results, a real toplevel window to host the view,
// clicks through the X server, and the stand-in default browser that records
// what it was asked to open.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace web_test {

using namespace std::chrono_literals;

// False when no X display could be opened; GUI tests skip then.
bool HaveDisplay();

// The loopback port of the publisher's page for this process: only pages
// served there (http://127.0.0.1:<port>) get jsToNative.
int PublisherPort();

// Runs the default main context until predicate holds or the deadline passes.
bool Pump(const std::function<bool()>& predicate, std::chrono::milliseconds deadline = 20s);
// Runs the main context for a while (only to show that something does NOT happen).
void PumpFor(std::chrono::milliseconds duration);

struct ScriptResult {
  bool ok = false;                  // the script ran without throwing
  bool undefined = false;           // its value was undefined
  std::optional<std::string> text;  // its value when it was a string
  std::string error;
};
ScriptResult RunScript(WebKitWebView* view, const std::string& script);

// A toplevel window at the screen's origin with an overlay over a plain area,
// the shape the skinned window gives its native children.
class TestWindow {
 public:
  TestWindow(int width = 875, int height = 565);
  ~TestWindow();
  GtkOverlay* Overlay() const { return overlay_; }
  GtkWidget* Window() const { return window_; }
  // Waits until the window is on screen.
  bool Show();

 private:
  GtkWidget* window_;
  GtkOverlay* overlay_;
};

// Screen position of a point inside widget.
bool ScreenPoint(GtkWidget* widget, int x, int y, int* screen_x, int* screen_y);
// Moves the X pointer there and clicks a button (xdotool: 1 left, 4/5 wheel up/down).
bool ClickAt(int screen_x, int screen_y, int button = 1);
// Only moves the X pointer.
bool MovePointer(int screen_x, int screen_y);
// Clicks where the pointer is.
bool ClickHere(int button);

// Presses a key by its X name ("Tab") through the X server (xdotool).
bool PressKey(const std::string& key);

// Processes started by this one whose command name begins with prefix
// ("WebKitWebProces": the kernel keeps 15 characters).
std::vector<int> ChildProcesses(const std::string& prefix);

// Addresses the stand-in browser was started with, oldest first.
std::vector<std::string> BrowserOpened();

}  // namespace web_test
