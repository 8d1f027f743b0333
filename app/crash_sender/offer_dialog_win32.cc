// The question in the system's message box, its two buttons renamed to the
// sender's texts while the box is being set up (a CBT hook on this thread sees
// it activated before it is drawn).
#include <windows.h>

#include "app/crash_sender/offer_dialog.h"
#include "base/core/text.h"

namespace {

HHOOK g_hook = nullptr;
std::wstring g_yes;
std::wstring g_no;

LRESULT CALLBACK OnBoxEvent(int code, WPARAM target, LPARAM detail) {
  if (code == HCBT_ACTIVATE) {
    // The hook names the window being activated by its handle, as a number.
    const auto box = reinterpret_cast<HWND>(target);  // NOLINT(performance-no-int-to-ptr)
    ::SetDlgItemTextW(box, IDYES, g_yes.c_str());
    ::SetDlgItemTextW(box, IDNO, g_no.c_str());
    ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    return 0;
  }
  return ::CallNextHookEx(g_hook, code, target, detail);
}

}  // namespace

OfferAnswer AskToSend(const SenderTexts& texts, const std::string& heading, const std::string& body,
                      const std::string& privacy_url) {
  std::string message = heading + "\n\n" + body;
  if (!privacy_url.empty()) message += "\n\n" + texts.privacy + ": " + privacy_url;
  const std::wstring text = Utf8ToWide(message);
  const std::wstring title = Utf8ToWide(texts.title);
  g_yes = Utf8ToWide(texts.send);
  g_no = Utf8ToWide(texts.dont_send);
  g_hook = ::SetWindowsHookExW(WH_CBT, OnBoxEvent, nullptr, ::GetCurrentThreadId());
  const int answer = ::MessageBoxW(nullptr, text.c_str(), title.c_str(),
                                   MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST);
  if (g_hook != nullptr) {
    ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
  switch (answer) {
    case IDYES:
      return OfferAnswer::kSend;
    case IDNO:
      return OfferAnswer::kDecline;
    default:
      return OfferAnswer::kKeep;  // no box could be shown
  }
}

void ShowSendResult(const SenderTexts& texts, bool delivered) {
  OfferAnswer preset;
  if (PresetAnswer(&preset)) return;
  const std::wstring text = Utf8ToWide(delivered ? texts.sent : texts.failed);
  const std::wstring title = Utf8ToWide(texts.result_title);
  ::MessageBoxW(nullptr, text.c_str(), title.c_str(),
                (delivered ? MB_ICONINFORMATION : MB_ICONWARNING) | MB_OK | MB_SETFOREGROUND);
}
