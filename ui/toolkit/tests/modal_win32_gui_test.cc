// Under Win32: a quit request ending a modal loop, and the system's message
// box with its buttons labelled in Chinese.
#include <string>
#include <thread>
#include <vector>

#include "ui/toolkit/message_box.h"
#include "ui/toolkit/skin_window_win32.h"
#include "ui/toolkit/tests/gui_support.h"

// windows.h names MessageBoxW so; the toolkit's own is meant here.
#undef MessageBox

namespace guitest {
namespace {

using namespace std::chrono_literals;

TEST_F(ModalGuiTest, AQuitRequestEndsTheModalLoopAndThenTheMainLoop) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "quit owner"));
  LayoutWindow dialog("exit_confirm.xml");
  ASSERT_TRUE(dialog.Create(&main, "quit dialog"));
  std::thread other([] {
    std::this_thread::sleep_for(300ms);
    toolkit::QuitMessageLoop(5);  // from another thread, as a signal handler's would
  });
  int result = dialog.ShowModal();
  other.join();
  EXPECT_EQ(result, 0);  // no close request: the default result
  EXPECT_TRUE(dialog.IsWindow());
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(toolkit::RunMessageLoop(), 5);  // the request was passed on
}

// The box's button labels, read while it is up.
std::vector<std::wstring> ButtonLabels(HWND box) {
  std::vector<std::wstring> labels;
  for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
    wchar_t text[32] = {};
    if (GetDlgItem(box, id) && GetDlgItemTextW(box, id, text, 32) > 0) labels.emplace_back(text);
  }
  return labels;
}

TEST_F(ModalGuiTest, MessageBoxesAnswerWithTheButtonChosen) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "box owner"));
  ShowAt(main, "box owner", 40, 30);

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

  // A real box: the owner is disabled while it is up, the buttons speak
  // Chinese, Return picks OK.
  struct Case {
    toolkit::MessageButtons buttons;
    const char* key;
    int answer;
    std::vector<std::wstring> labels;
  } cases[] = {
      {toolkit::MessageButtons::kOkCancel, "Return", toolkit::kAnswerOk, {L"确定", L"取消"}},
      {toolkit::MessageButtons::kOkCancel, "Escape", toolkit::kAnswerCancel, {L"确定", L"取消"}},
      {toolkit::MessageButtons::kYesNo, "Return", toolkit::kAnswerYes, {L"是", L"否"}},
      {toolkit::MessageButtons::kOk, "Escape", toolkit::kAnswerOk, {L"确定"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    bool ownerDisabled = false;
    std::vector<std::wstring> labels;
    RunLater(
        [&] {
          ownerDisabled = !main.IsWindowEnabled();
          HWND box = FindWindowW(L"#32770", L"BoxCaption");
          labels = ButtonLabels(box);
          // The key goes in an xdotool run of its own: chained after a search,
          // its release could reach the box as an event after the box is gone,
          // and the server would keep the key held.
          Xdotool(std::string("search --sync --onlyvisible --limit 1 --name '^BoxCaption$' ") +
                  "windowfocus --sync sleep 0.2 exec xdotool key " + c.key);
        },
        400);
    EXPECT_EQ(toolkit::MessageBox(&main, "问题", "BoxCaption", toolkit::MessageIcon::kQuestion,
                                  c.buttons),
              c.answer);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(labels, c.labels);
    EXPECT_TRUE(main.IsWindowEnabled());
  }
}

}  // namespace
}  // namespace guitest
