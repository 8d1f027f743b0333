// MessageBoxW with the texts given. Its buttons are labelled in Chinese
// whatever the system's language: a CBT hook of the window thread renames
// them as the box is activated.
#include <windows.h>

#include "base/core/text.h"
#include "ui/toolkit/message_box_native.h"
#include "ui/toolkit/message_words_win32.h"
#include "ui/toolkit/skin_window_win32.h"

namespace toolkit {
namespace {

thread_local HHOOK g_hook = nullptr;

UINT IconFlag(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return MB_ICONINFORMATION;
    case MessageIcon::kWarning:
      return MB_ICONWARNING;
    case MessageIcon::kQuestion:
      return MB_ICONQUESTION;
    case MessageIcon::kError:
      return MB_ICONERROR;
    case MessageIcon::kNone:
      break;
  }
  return 0;
}

UINT ButtonFlag(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return MB_OK;
    case MessageButtons::kOkCancel:
      return MB_OKCANCEL;
    case MessageButtons::kYesNo:
      return MB_YESNO;
  }
  return MB_OK;
}

LRESULT CALLBACK RelabelButtons(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto box = FromWord<HWND>(static_cast<std::intptr_t>(wParam));
    wchar_t className[16] = {};
    GetClassNameW(box, className, 16);
    if (std::wstring(className) == L"#32770") {
      SetDlgItemTextW(box, IDOK, L"确定");
      SetDlgItemTextW(box, IDCANCEL, L"取消");
      SetDlgItemTextW(box, IDYES, L"是");
      SetDlgItemTextW(box, IDNO, L"否");
    }
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

int ShowNativeMessageBox(SkinWindow* owner, const MessageBoxRequest& request) {
  HWND parent = owner ? NativeHandle(*owner) : nullptr;
  bool ownerWasEnabled = owner && owner->IsWindowEnabled();
  if (ownerWasEnabled) owner->EnableWindow(false);
  auto ownerHandle = owner ? owner->Handle() : WindowHandle();

  bool hooked = false;
  if (!g_hook) {
    g_hook = SetWindowsHookExW(WH_CBT, RelabelButtons, nullptr, GetCurrentThreadId());
    hooked = g_hook != nullptr;
  }
  UINT flags = IconFlag(request.icon) | ButtonFlag(request.buttons) |
               (parent ? MB_APPLMODAL : MB_TASKMODAL) | MB_SETFOREGROUND;
  int answer = MessageBoxW(parent, Utf8ToWide(request.text).c_str(),
                           Utf8ToWide(request.caption).c_str(), flags);
  if (hooked) {
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }

  if (ownerWasEnabled && ownerHandle.IsAlive()) {
    owner->EnableWindow(true);
    if (HWND window = NativeHandle(*owner)) SetForegroundWindow(window);
  }
  // An OK-only box has one answer however it was closed (Windows says IDOK
  // for Escape there, Wine IDCANCEL).
  if (request.buttons == MessageButtons::kOk) return kAnswerOk;
  // Closed without a button (a failure included): the safe choice.
  if (answer == 0) {
    return request.buttons == MessageButtons::kYesNo ? kAnswerNo : kAnswerCancel;
  }
  return answer;
}

}  // namespace toolkit
