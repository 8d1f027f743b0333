// Send and post over the window's message queue. A task is a heap closure in
// a private message to the window: the window thread runs it wherever it
// dispatches messages (the main loop, a modal loop, a message box, a move
// drag). Senders wait on the link, not in SendMessage, so a window thread that
// destroys its window without pumping (as at shutdown) releases them at once.
#include "ui/toolkit/message_words_win32.h"
#include "ui/toolkit/window_calls.h"
#include "ui/toolkit/window_link_win32.h"
#include "ui/toolkit/window_messages_win32.h"

namespace toolkit::detail {

struct WindowLink : LinkState {
  HWND window = nullptr;
};

std::shared_ptr<WindowLink> MakeWindowLink() {
  return std::make_shared<WindowLink>();
}

LinkState& StateOf(WindowLink& link) {
  return link;
}

void BindWindowLink(WindowLink& link, HWND window) {
  std::lock_guard guard(link.lock);
  link.window = window;
}

// Posting happens under the link's lock, so a task is either queued before
// the link dies (and then freed by DropPostedTasks) or refused.
bool QueueCall(const CallPtr& call) {
  WindowLink& link = *call->link;
  std::lock_guard guard(link.lock);
  if (!link.alive || !link.window) return false;
  auto* holder = new CallPtr(call);
  if (!PostMessageW(link.window, kTaskMessage, 0, reinterpret_cast<LPARAM>(holder))) {
    delete holder;
    return false;
  }
  return true;
}

void RunPostedTask(LPARAM task) {
  std::unique_ptr<CallPtr> holder(FromWord<CallPtr*>(task));
  RunCall(**holder);
}

void DropPostedTasks(HWND window) {
  MSG message;
  while (PeekMessageW(&message, window, kTaskMessage, kTaskMessage, PM_REMOVE)) {
    delete FromWord<CallPtr*>(message.lParam);
  }
}

}  // namespace toolkit::detail
