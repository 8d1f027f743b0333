// The wheel under Win32: Windows sends it to the focused window, so the host
// passes it on to the native field under the pointer.
#include <string>

#include "ui/toolkit/tests/gui_support.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

TEST_F(WindowGuiTest, TheWheelOverAComboStepsThroughItsItems) {
  LayoutWindow dialog("settings.xml");
  ASSERT_TRUE(dialog.Create(nullptr, "wheel"));
  auto* combo = dialog.FindControl<toolkit::Combo>("cbProxy");
  combo->AddItem("不使用代理服务器");
  combo->AddItem("HTTP");
  ASSERT_TRUE(combo->SelectItem(0));
  toolkit::Rect at = ShowAt(dialog, "wheel", 40, 30);
  toolkit::Rect r = combo->Pos().Offset(at.left, at.top);
  Xdotool("mousemove " + Point(r.left + 20, r.top + r.Height() / 2) + " sleep 0.2 click 5");
  EXPECT_TRUE(PumpUntil([&] { return combo->CurSel() == 1; }, 5s)) << combo->CurSel();
  EXPECT_EQ(CountNotes(dialog, "itemselect:cbProxy"), 1);
  EXPECT_EQ(combo->Text(), "HTTP");
}

}  // namespace
}  // namespace guitest
