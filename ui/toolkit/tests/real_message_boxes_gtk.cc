// Real message boxes under GTK: the toolkit's own dialog, answered with Return
// and Escape.
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/tests/gui_support.h"
#include "ui/toolkit/tests/real_message_boxes.h"

namespace guitest {

void ExpectRealBoxesAnswer(LayoutWindow& main) {
  // The owner is disabled while the box is up; Return picks OK, Escape
  // dismisses: Cancel.
  struct Case {
    const char* key;
    toolkit::MessageIcon icon;
    int answer;
  } cases[] = {
      {"Return", toolkit::MessageIcon::kQuestion, toolkit::kAnswerOk},
      {"Escape", toolkit::MessageIcon::kWarning, toolkit::kAnswerCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    bool ownerDisabled = false;
    RunLater(
        [&] {
          ownerDisabled = !main.IsWindowEnabled();
          XdotoolAsync(
              "search --sync --onlyvisible --name '^BoxCaption$' mousemove --window %1 30 30 "
              "sleep 0.2 exec xdotool key " +
              std::string(c.key));
        },
        100);
    EXPECT_EQ(toolkit::MessageBox(&main, "问题", "BoxCaption", c.icon,
                                  toolkit::MessageButtons::kOkCancel),
              c.answer);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(main.IsWindowEnabled());
  }
}

}  // namespace guitest
