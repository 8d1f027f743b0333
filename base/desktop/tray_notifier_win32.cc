#include "base/desktop/tray_notifier_win32.h"

#include <shellapi.h>

#include <cwchar>
#include <string>
#include <utility>

#include "base/core/text.h"
#include "base/core/win32_error.h"
#include "base/core/window_class_win32.h"

namespace desktop {

namespace {

// Copies text into one of the structure's fixed fields, cut to fit.
template <std::size_t N>
void CopyField(wchar_t (&field)[N], const std::string& text) {
  const std::wstring wide = Utf8ToWide(text);
  const std::size_t length = std::min(wide.size(), N - 1);
  std::wmemcpy(field, wide.data(), length);
  field[length] = L'\0';
}

}  // namespace

TrayNotifier::TrayNotifier(NativeWindowSource window, LogSink log)
    : window_(std::move(window)), log_(std::move(log)) {
  // Top-level: message-only windows miss the shell's broadcasts.
  messageWindow_ =
      CreateHiddenWindow(kWindowClass, &TrayNotifier::WindowProc, HiddenWindowKind::kTopLevel);
  if (messageWindow_) {
    ::SetWindowLongPtrW(messageWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
}

TrayNotifier::~TrayNotifier() {
  RemoveIcon();
  if (messageWindow_) {
    ::SetWindowLongPtrW(messageWindow_, GWLP_USERDATA, 0);
    ::DestroyWindow(messageWindow_);
  }
}

Outcome TrayNotifier::Show(const NotificationText& text, std::function<void()> activated) {
  Outcome shown;
  if (!messageWindow_) {
    shown = Outcome::Error("no window for the notification icon");
  } else {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = messageWindow_;
    icon.uID = kIconId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    icon.uCallbackMessage = kIconMessage;
    icon.hIcon = IconOfMainWindow();
    CopyField(icon.szTip, text.appName);
    if (!showing_) {
      if (!::Shell_NotifyIconW(NIM_ADD, &icon)) {
        shown = FromLastWin32Error("Shell_NotifyIconW(NIM_ADD)");
      } else {
        showing_ = true;
        // Clicks then arrive as NIN_ events in the low word, whatever the shell.
        icon.uVersion = NOTIFYICON_VERSION_4;
        ::Shell_NotifyIconW(NIM_SETVERSION, &icon);
      }
    }
    if (shown) {
      icon.uFlags |= NIF_INFO;
      icon.dwInfoFlags = NIIF_INFO;
      CopyField(icon.szInfoTitle, text.summary);
      CopyField(icon.szInfo, text.body);
      if (!::Shell_NotifyIconW(NIM_MODIFY, &icon)) {
        shown = FromLastWin32Error("Shell_NotifyIconW(NIM_MODIFY)");
      }
    }
  }
  if (shown) {
    activated_ = std::move(activated);
  } else if (!failureLogged_ && log_) {
    log_("no desktop notification: " + shown.message());
    failureLogged_ = true;
  }
  return shown;
}

LRESULT CALLBACK TrayNotifier::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the window keeps its notifier there
  auto* self = reinterpret_cast<TrayNotifier*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message == kIconMessage) {
    self->OnIconEvent(LOWORD(lParam));
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void TrayNotifier::OnIconEvent(UINT event) {
  switch (event) {
    case NIN_BALLOONUSERCLICK:
    case NIN_SELECT:
    case NIN_KEYSELECT:
    case WM_LBUTTONUP: {
      if (!showing_) return;
      std::function<void()> activated = std::move(activated_);
      activated_ = nullptr;
      RemoveIcon();
      if (activated) activated();
      return;
    }
    default:
      return;  // a balloon that times out stays in the action centre
  }
}

void TrayNotifier::RemoveIcon() {
  if (!showing_) return;
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof(icon);
  icon.hWnd = messageWindow_;
  icon.uID = kIconId;
  ::Shell_NotifyIconW(NIM_DELETE, &icon);
  showing_ = false;
}

HICON TrayNotifier::IconOfMainWindow() const {
  const std::uintptr_t id = window_ ? window_() : 0;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the id is the window's handle
  if (const HWND main = reinterpret_cast<HWND>(id)) {
    for (const WPARAM size : {WPARAM{ICON_SMALL}, WPARAM{ICON_BIG}}) {
      DWORD_PTR icon = 0;
      if (::SendMessageTimeoutW(main, WM_GETICON, size, 0, SMTO_ABORTIFHUNG, 200, &icon) && icon) {
        return reinterpret_cast<HICON>(icon);  // NOLINT(performance-no-int-to-ptr): a handle
      }
    }
    if (const auto icon = ::GetClassLongPtrW(main, GCLP_HICONSM)) {
      return reinterpret_cast<HICON>(icon);  // NOLINT(performance-no-int-to-ptr): a handle
    }
  }
  return ::LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace desktop
