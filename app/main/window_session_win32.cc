// Windows' requests to end reach bramble three ways: the session's end
// (WM_QUERYENDSESSION / WM_ENDSESSION, sent to top-level windows only, so a
// hidden one of our own listens), a console's Ctrl+C or close when started
// from one, and nothing else: WM_CLOSE from another program is the close
// button's path and asks the player as it does.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "app/main/quit_request.h"
#include "app/main/torrent_thread.h"
#include "app/main/window_session.h"
#include "base/core/window_class_win32.h"
#include "base/log/log_file.h"
#include "base/system/single_instance.h"
#include "ui/main/downloader_window.h"
#include "ui/toolkit/skin_window_win32.h"
#include "ui/toolkit/toolkit.h"

namespace {

constexpr wchar_t kSessionWindowClass[] = L"BrambleSessionWatch";
constexpr UINT kQuitMessage = WM_APP + 1;
// Windows ends a program soon after its console's close or the session's
// end (5 s by default). The engine's stop writes the resume data at once; its
// loop then lingers for the trackers' goodbyes, which may be cut short.
constexpr auto kEndingWait = std::chrono::seconds(4);

// The hidden window that hears the session's end; the console's handler posts
// to it from a thread of its own.
HWND g_listener = nullptr;

// The session is ending: close the way the close button does, and keep the
// window thread's messages flowing until the window is gone and the engine
// has stopped, or Windows' patience runs out.
void EndWithTheSession() {
  RequestQuit();
  const auto deadline = std::chrono::steady_clock::now() + kEndingWait;
  bool quitSeen = false;
  while (std::chrono::steady_clock::now() < deadline) {
    MSG message;
    while (!quitSeen && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The outer loop must still see it and return.
        ::PostQuitMessage(static_cast<int>(message.wParam));
        quitSeen = true;
        break;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (quitSeen) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      (void)WaitForTorrentThreadEnd(std::max(left, std::chrono::milliseconds(0)));
      return;
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

LRESULT CALLBACK SessionWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;  // nothing to ask: the download goes on at the next start
    case WM_ENDSESSION:
      if (wParam) {
        CLogFile::Instance().Write("The session ends\r\n");
        EndWithTheSession();
      }
      return 0;
    case kQuitMessage:
      RequestQuit();
      return 0;
    default:
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  const HWND listener = g_listener;
  if (!listener) return FALSE;
  ::PostMessageW(listener, kQuitMessage, 0, 0);
  // After a close, log-off or shut-down event the console ends the process
  // as soon as this returns: give the engine its stop first.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    (void)WaitForTorrentThreadEnd(kEndingWait);
  return TRUE;
}

}  // namespace

void WatchQuitRequests() {
  // Top-level: the session's messages never reach a message-only window.
  g_listener =
      CreateHiddenWindow(kSessionWindowClass, SessionWindowProc, HiddenWindowKind::kTopLevel);
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

struct PresentRequestWatch::Watched {
  SingleInstance& instance;
  CDlgDownloader& window;
  HANDLE stop = nullptr;
  HANDLE handled = nullptr;  // the window thread dealt with the last request
  std::thread watcher;
};

namespace {

void BringForward(CDlgDownloader& window) {
  const HWND hwnd = toolkit::NativeHandle(window);
  if (!hwnd) return;
  if (::IsIconic(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
  // The later start gave us the right to come to the front (it was in front
  // itself when the player started it).
  ::SetForegroundWindow(hwnd);
  CLogFile::Instance().Write("Another start asked for the window\r\n");
}

// The pipe is served on a thread of base/system, which signals the request
// event; this thread carries the news to the window thread.
void Watch(PresentRequestWatch::Watched* watched, HANDLE asked) {
  const toolkit::WindowHandle handle = watched->window.Handle();
  for (;;) {
    const HANDLE waits[] = {watched->stop, asked};
    if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    const bool queued = handle.Post([watched] {
      if (watched->instance.TakeRequest().has_value()) BringForward(watched->window);
      ::SetEvent(watched->handled);
    });
    if (!queued) return;  // the window is gone
    const HANDLE done[] = {watched->stop, watched->handled};
    if (::WaitForMultipleObjects(2, done, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
  }
}

}  // namespace

// Windows hands the right to come forward over with AllowSetForegroundWindow.
std::string StartActivationToken() {
  return {};
}

PresentRequestWatch::PresentRequestWatch(SingleInstance& instance, CDlgDownloader& window)
    : watched_(new Watched{instance, window, nullptr, nullptr, {}}) {
  const NativeHandle asked = instance.ListenHandle();
  if (asked == kNoNativeHandle) return;
  watched_->stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  watched_->handled = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!watched_->stop || !watched_->handled) return;
  watched_->watcher =
      std::thread(Watch, watched_.get(), reinterpret_cast<HANDLE>(asked));  // NOLINT
}

PresentRequestWatch::~PresentRequestWatch() {
  if (watched_->watcher.joinable()) {
    ::SetEvent(watched_->stop);
    watched_->watcher.join();
  }
  for (HANDLE event : {watched_->stop, watched_->handled}) {
    if (event) ::CloseHandle(event);
  }
}

unsigned long WindowSystemId(CDlgDownloader& window) {
  // Window handles keep their meaning in 32 bits on 64-bit Windows.
  return static_cast<unsigned long>(
      reinterpret_cast<std::uintptr_t>(toolkit::NativeHandle(window)));
}
