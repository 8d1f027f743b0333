// Real message boxes under Win32: MessageBoxW, its buttons labelled in
// Chinese by the toolkit whatever the system's language.
#include <string>
#include <vector>

#include "ui/toolkit/message_box.h"
#include "ui/toolkit/skin_window_win32.h"
#include "ui/toolkit/tests/gui_support.h"
#include "ui/toolkit/tests/real_message_boxes.h"

// windows.h names MessageBoxW so; the toolkit's own is meant here.
#undef MessageBox

namespace guitest {

namespace {

// The box's button labels, read while it is up.
std::vector<std::wstring> ButtonLabels(HWND box) {
  std::vector<std::wstring> labels;
  for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
    wchar_t text[32] = {};
    if (GetDlgItem(box, id) && GetDlgItemTextW(box, id, text, 32) > 0) labels.emplace_back(text);
  }
  return labels;
}

}  // namespace

void ExpectRealBoxesAnswer(LayoutWindow& main) {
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

}  // namespace guitest
