// Modal message boxes owned by a window (or by none), with Chinese button
// labels. The owner is disabled while the box is up; sent and posted tasks
// keep running meanwhile.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

class SkinWindow;

enum class MessageIcon { kNone, kInformation, kWarning, kQuestion, kError };
enum class MessageButtons { kOk, kOkCancel, kYesNo };
// The answers, numbered as the windows' logic knows them.
enum MessageAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::kNone;
  MessageButtons buttons = MessageButtons::kOk;
  bool owned = false;
};

// Shows the box and returns the answer; closing it with the window manager or
// Escape answers Cancel (No for yes/no, OK for an OK-only box).
int MessageBox(SkinWindow* owner, std::string_view text, std::string_view caption,
               MessageIcon icon = MessageIcon::kNone, MessageButtons buttons = MessageButtons::kOk);

// For tests of window logic: while a hook is set every box is first offered to
// it; an answer from the hook is returned without showing anything, nothing
// shows the box as usual. Pass an empty function to remove the hook.
using MessageBoxHook = std::function<std::optional<int>(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace toolkit
