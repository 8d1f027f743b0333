// The window thread's message loop and the toolkit's process-wide state on
// Win32. A quit request is WM_QUIT: modal loops that meet it end and post it
// again, so it reaches the main loop after them.
#include <windows.h>

#include <thread>

#include "ui/toolkit/gdiplus_session_win32.h"
#include "ui/toolkit/image_cache_gdiplus.h"
#include "ui/toolkit/skin_resources.h"
#include "ui/toolkit/toolkit.h"

namespace toolkit {
namespace {

std::thread::id g_window_thread;
DWORD g_window_thread_id = 0;

}  // namespace

bool Initialize(int*, char***) {
  g_window_thread = std::this_thread::get_id();
  g_window_thread_id = GetCurrentThreadId();
  // Makes the thread's message queue, so quit requests from other threads
  // have somewhere to go before the first window exists.
  MSG message;
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  return StartGdiplus();
}

void SetResourcePath(const std::filesystem::path& folder) {
  SkinResources::Instance().SetResourcePath(folder);
}

void SetResourceZip(const std::string& archiveName) {
  SkinResources::Instance().SetResourceZip(archiveName);
}

int RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void QuitMessageLoop(int exitCode) {
  if (IsWindowThread()) {
    PostQuitMessage(exitCode);
  } else {
    PostThreadMessageW(g_window_thread_id, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
  }
}

void Terminate() {
  ClearImageCache();
  SkinResources::Instance().Reset();
  StopGdiplus();
}

bool IsWindowThread() {
  return std::this_thread::get_id() == g_window_thread;
}

}  // namespace toolkit
