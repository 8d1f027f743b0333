#include "ui/toolkit/message_box.h"

#include <mutex>

#include "ui/toolkit/message_box_native.h"

namespace toolkit {
namespace {

std::mutex g_hook_lock;
MessageBoxHook g_hook;

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard guard(g_hook_lock);
  g_hook = std::move(hook);
}

int MessageBox(SkinWindow* owner, std::string_view text, std::string_view caption, MessageIcon icon,
               MessageButtons buttons) {
  MessageBoxRequest request{std::string(text), std::string(caption), icon, buttons,
                            owner != nullptr};
  MessageBoxHook hook;
  {
    std::lock_guard guard(g_hook_lock);
    hook = g_hook;
  }
  if (hook) {
    if (auto answer = hook(request)) return *answer;
  }
  return ShowNativeMessageBox(owner, request);
}

}  // namespace toolkit
