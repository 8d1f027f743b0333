// The finish notification of this platform: a balloon of a notification-area
// icon (Shell_NotifyIconW), which Windows 10 and later show as a toast. A
// hidden window of the thread that makes the notifier owns the icon and takes
// its clicks, so the activation runs on that thread's message loop (the window
// thread) without help from the main window. The icon stays until the player
// clicks the balloon or the icon, or the notifier ends, so that the toast kept
// in the action centre still brings the window back.
#pragma once

#include <windows.h>

#include <functional>

#include "base/core/outcome.h"
#include "base/desktop/desktop_session.h"

namespace desktop {

class TrayNotifier {
 public:
  // The class of the hidden window, and the message its icon sends it.
  static constexpr wchar_t kWindowClass[] = L"BrambleTrayNotifier";
  static constexpr UINT kIconMessage = WM_APP + 0x4E1;
  static constexpr UINT kIconId = 1;

  // window names the main window, whose icon the notification shows.
  TrayNotifier(NativeWindowSource window, LogSink log);
  // Takes the icon away.
  ~TrayNotifier();
  TrayNotifier(const TrayNotifier&) = delete;
  TrayNotifier& operator=(const TrayNotifier&) = delete;

  // Shows text (appName as the icon's tip, summary heading the balloon);
  // activated runs once, at the first click. A later Show replaces the text
  // and the callback. Where the shell refuses, one log line.
  Outcome Show(const NotificationText& text, std::function<void()> activated);
  // The icon is in the notification area.
  bool Showing() const { return showing_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnIconEvent(UINT event);
  void RemoveIcon();
  HICON IconOfMainWindow() const;

  NativeWindowSource window_;
  LogSink log_;
  HWND messageWindow_ = nullptr;
  bool showing_ = false;
  bool failureLogged_ = false;
  std::function<void()> activated_;
};

}  // namespace desktop
