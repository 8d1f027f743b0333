// The GUI tests' platform on Win32 under Wine on the test's X server: the
// window thread's messages are pumped, and X's view of a window (xdotool) and
// its pixels on screen (ImageMagick's import) come from Linux programs, which
// Wine starts from a Unix path like any other program.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/core/utf8_path.h"
#include "ui/toolkit/skin_window_win32.h"
#include "ui/toolkit/tests/gui_driver.h"

namespace guitest {

namespace {

// Wine's own way to start a Linux program: the argument vector in the Unix
// encoding; with wait, the program's exit code. Null outside Wine.
using UnixSpawn = long (*)(char* const* argv, int wait);
UnixSpawn WineUnixSpawn() {
  static const auto kSpawn = reinterpret_cast<UnixSpawn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
  return kSpawn;
}

// A scratch file of this test program under /tmp, by its Unix and its Wine name.
std::string UnixScratch(const std::string& name) {
  return "/tmp/bramble-wingui-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}
std::filesystem::path WineName(const std::string& unixPath) {
  return PathFromUtf8("Z:" + unixPath);
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The window's place as the X server has it, found by its title.
bool XGeometry(const std::string& title, toolkit::Rect* where) {
  std::string out = UnixScratch("geometry.txt");
  if (RunTool("timeout 15 xdotool search --limit 1 --name '^" + title +
                  "$' getwindowgeometry --shell > " + out,
              true) != 0) {
    return false;
  }
  std::string text = ReadAll(WineName(out));
  std::remove(out.c_str());
  auto value = [&](const std::string& key) {
    auto at = text.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
  };
  int x = value("X"), y = value("Y"), w = value("WIDTH"), h = value("HEIGHT");
  if (w <= 0 || h <= 0) return false;
  *where = {x, y, x + w, y + h};
  return true;
}

std::map<UINT_PTR, std::function<void()>>& LaterTasks() {
  static std::map<UINT_PTR, std::function<void()>> tasks;
  return tasks;
}

void CALLBACK RunLaterTask(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto task = std::move(LaterTasks()[id]);
  LaterTasks().erase(id);
  if (task) task();
}

}  // namespace

std::string DisplayUnavailable() {
  return WineUnixSpawn() ? "" : "these tests drive Wine's X display and need Wine";
}

void PumpPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int RunTool(const std::string& command, bool wait) {
  UnixSpawn spawn = WineUnixSpawn();
  if (!spawn) return -1;
  std::string shell = "/bin/sh", flag = "-c", line = command;
  char* argv[] = {shell.data(), flag.data(), line.data(), nullptr};
  return static_cast<int>(spawn(argv, wait ? 1 : 0));
}

std::string ScreenPixels(int x, int y, int width, int height) {
  std::string out = UnixScratch("screen.rgb");
  std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "+" +
                         std::to_string(x) + "+" + std::to_string(y);
  std::string pixels;
  if (RunTool("import -window root -crop " + geometry + " +repage -depth 8 rgb:" + out, true) ==
      0) {
    pixels = ReadAll(WineName(out));
  }
  std::remove(out.c_str());
  return pixels;
}

toolkit::Rect Origin(const toolkit::SkinWindow& window) {
  return window.WindowRect();
}

bool OnScreen(const toolkit::SkinWindow&, const std::string& title, toolkit::Rect* where) {
  return XGeometry(title, where);
}

bool IsShown(const toolkit::SkinWindow& window) {
  return IsWindowVisible(toolkit::NativeHandle(window));
}

bool SystemEnablesInput(const toolkit::SkinWindow& window) {
  return IsWindowEnabled(toolkit::NativeHandle(window));
}

// Alt+F4 and the task bar's close arrive as WM_CLOSE.
void RequestClose(toolkit::SkinWindow& window) {
  PostMessageW(toolkit::NativeHandle(window), WM_CLOSE, 0, 0);
}

// The key goes through X to the focused window, as a player's would; whether
// the window swallowed it only shows in what the window does next.
bool PressEscape(toolkit::SkinWindow&, const std::string& title) {
  return RunTool("timeout 15 xdotool search --sync --onlyvisible --limit 1 --name '^" + title +
                     "$' windowfocus --sync sleep 0.2 exec xdotool key Escape >/dev/null 2>&1",
                 true) == 0;
}

void RunLater(std::function<void()> fn, int ms) {
  UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(ms), RunLaterTask);
  LaterTasks()[id] = std::move(fn);
}

// Queued closures go with the window, not leaked in a message nobody reads.
void ExpectQueuedTaskFreedOnDestroy(const std::shared_ptr<int>& witness) {
  EXPECT_EQ(witness.use_count(), 1);
}

}  // namespace guitest
