// Under GTK: the toolkit's own message box, answered with Return and Escape.
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/tests/gui_support.h"

namespace guitest {
namespace {

TEST_F(ModalGuiTest, MessageBoxesAnswerWithTheButtonChosen) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "owner"));
  ShowAt(main, "owner", 40, 30);

  // The test hook answers without showing anything.
  toolkit::MessageBoxRequest seen;
  toolkit::SetMessageBoxHook([&](const toolkit::MessageBoxRequest& r) -> std::optional<int> {
    seen = r;
    return toolkit::kAnswerCancel;
  });
  EXPECT_EQ(toolkit::MessageBox(&main, "加载种子文件失败", "DEBUG", toolkit::MessageIcon::kError,
                                toolkit::MessageButtons::kOkCancel),
            toolkit::kAnswerCancel);
  EXPECT_EQ(seen.text, "加载种子文件失败");
  EXPECT_EQ(seen.caption, "DEBUG");
  EXPECT_TRUE(seen.owned);
  toolkit::SetMessageBoxHook(nullptr);

  // A real box: the owner is disabled while it is up; Return picks OK.
  bool ownerDisabled = false;
  RunLater(
      [&] {
        ownerDisabled = !main.IsWindowEnabled();
        XdotoolAsync(
            "search --sync --onlyvisible --name '^BoxCaption$' mousemove --window %1 30 30 "
            "sleep 0.2 exec xdotool key Return");
      },
      100);
  EXPECT_EQ(toolkit::MessageBox(&main, "问题", "BoxCaption", toolkit::MessageIcon::kQuestion,
                                toolkit::MessageButtons::kOkCancel),
            toolkit::kAnswerOk);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(main.IsWindowEnabled());

  // Escape dismisses: Cancel.
  RunLater(
      [] {
        XdotoolAsync(
            "search --sync --onlyvisible --name '^BoxCaption$' mousemove --window %1 30 30 "
            "sleep 0.2 exec xdotool key Escape");
      },
      100);
  EXPECT_EQ(toolkit::MessageBox(&main, "问题", "BoxCaption", toolkit::MessageIcon::kWarning,
                                toolkit::MessageButtons::kOkCancel),
            toolkit::kAnswerCancel);
}

}  // namespace
}  // namespace guitest
