// A custom control type hosting a native window over its container's area, as
// a web view does: placed and kept at the control's rectangle, moved with the
// window, shown with its control, its presses its own (no caption drag), let
// go with the window.
#include <memory>

#include "ui/toolkit/control_factory.h"
#include "ui/toolkit/tests/gui_support.h"
#include "ui/toolkit/tests/native_box.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

class NativeBoxUI : public toolkit::Control {
 public:
  NativeBoxUI() : Control("NativeBoxUI") {}
  void OnAttach(toolkit::ControlHost& host) override {
    window = dynamic_cast<toolkit::SkinWindow*>(&host);
    if (window) box.AddTo(*window, *this);
    ++attaches;
  }
  void OnDetach() override {
    if (window) box.RemoveFrom(*window);
    window = nullptr;
    ++detaches;
  }

  NativeBox box;
  toolkit::SkinWindow* window = nullptr;
  int attaches = 0;
  int detaches = 0;
};

TEST_F(CustomControlGuiTest, NativeChildFollowsItsControlAndTakesItsPresses) {
  toolkit::RegisterControlType("NativeBoxUI", [] { return std::make_unique<NativeBoxUI>(); });
  LayoutWindow window("downloader.xml");
  ASSERT_TRUE(window.Create(nullptr, "custom"));
  toolkit::Control* web = window.FindControl("_WEB_");
  ASSERT_TRUE(web);
  auto made = toolkit::CreateRegisteredControl("NativeBoxUI");
  auto* control = toolkit::As<NativeBoxUI>(made.get());
  ASSERT_TRUE(control);
  web->Add(std::move(made));
  EXPECT_EQ(control->attaches, 1);
  EXPECT_EQ(control->Pos(), web->Pos());  // the only child fills the container

  toolkit::Rect at = ShowAt(window, "custom", 40, 30);
  const Rgb red{0xE0, 0x20, 0x20};
  auto redOnScreen = [&](toolkit::Rect origin) {
    PumpFor(200ms);
    toolkit::Rect r = web->Pos().Offset(origin.left, origin.top);
    Screen screen(r.left, r.top, r.Width(), r.Height());
    return screen.Count(r.left, r.top, r.right, r.bottom, red, 8);
  };
  const int area = web->Pos().Width() * web->Pos().Height();
  EXPECT_GT(redOnScreen(at), area * 9 / 10);
  EXPECT_EQ(control->box.Placed(window), web->Pos().Offset(at.left, at.top));
  EXPECT_TRUE(control->box.Visible());

  // (400, 180) lies in the caption strip, but the press belongs to the view.
  Xdotool("mousemove " + Point(at.left + 400, at.top + 180) + " mousedown 1 mousemove " +
          Point(at.left + 450, at.top + 220) + " mouseup 1");
  EXPECT_TRUE(PumpUntil([&] { return control->box.Presses() == 1; }, 5s));
  PumpFor(200ms);
  toolkit::Rect still;
  ASSERT_TRUE(OnScreen(window, "custom", &still));
  EXPECT_EQ(still, at);

  // Moved with the window.
  window.MoveWindow(100, 60);
  PumpFor(200ms);
  EXPECT_GT(redOnScreen({100, 60, 0, 0}), area * 9 / 10);

  // Hidden with its container, shown again with it.
  web->SetVisible(false);
  EXPECT_FALSE(control->box.Visible());
  EXPECT_LT(redOnScreen({100, 60, 0, 0}), area / 100);
  web->SetVisible(true);
  EXPECT_TRUE(control->box.Visible());

  window.DestroyWindow();
  EXPECT_EQ(control->detaches, 1);
  EXPECT_TRUE(control->box.Released());
}

}  // namespace
}  // namespace guitest
