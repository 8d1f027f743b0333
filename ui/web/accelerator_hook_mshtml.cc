#include "ui/web/accelerator_hook_mshtml.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CAcceleratorHook*>& Open() {
  static std::vector<CAcceleratorHook*> open;
  return open;
}

HHOOK g_hook = nullptr;

}  // namespace

CAcceleratorHook::CAcceleratorHook(HWND area, IOleInPlaceActiveObject* active)
    : area_(area), active_(active) {
  if (active_) active_->AddRef();
  if (!g_hook) g_hook = SetWindowsHookExW(WH_GETMESSAGE, &OnMessage, nullptr, GetCurrentThreadId());
  Open().push_back(this);
}

CAcceleratorHook::~CAcceleratorHook() {
  auto& open = Open();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  if (open.empty() && g_hook) {
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
  if (active_) active_->Release();
}

LRESULT CALLBACK CAcceleratorHook::OnMessage(int code, WPARAM removed, LPARAM message) {
  // The hook's lParam is the message about to be handed out.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  auto* msg = reinterpret_cast<MSG*>(message);
  if (code == HC_ACTION && removed == PM_REMOVE && msg && msg->message >= WM_KEYFIRST &&
      msg->message <= WM_KEYLAST) {
    for (CAcceleratorHook* hook : Open()) {
      if (!hook->active_ || (msg->hwnd != hook->area_ && !IsChild(hook->area_, msg->hwnd)))
        continue;
      // Taken by the page: nothing else sees the key.
      if (hook->active_->TranslateAccelerator(msg) == S_OK) msg->message = WM_NULL;
      break;
    }
  }
  return CallNextHookEx(g_hook, code, removed, message);
}
