// A custom control type hosting a native window over its container's area, as
// a web view does: placed and kept at the control's rectangle, moved with the
// window, shown with its control, its presses its own (no caption drag),
// destroyed with the window.
#include <windows.h>

#include "ui/toolkit/control_factory.h"
#include "ui/toolkit/skin_window_win32.h"
#include "ui/toolkit/tests/gui_support.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

constexpr wchar_t kBoxClass[] = L"BrambleTestNativeBox";

class NativeBoxUI : public toolkit::Control {
 public:
  NativeBoxUI() : Control("NativeBoxUI") {
    static const bool registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_LBUTTONDOWN) {
          ++reinterpret_cast<NativeBoxUI*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))->presses;
          return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
      };
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hbrBackground = CreateSolidBrush(RGB(0xE0, 0x20, 0x20));
      wc.lpszClassName = kBoxClass;
      return RegisterClassExW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    box = CreateWindowExW(0, kBoxClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  void OnAttach(toolkit::ControlHost& host) override {
    window = dynamic_cast<toolkit::SkinWindow*>(&host);
    if (window) toolkit::AddNativeChild(*window, *this, box);
    ++attaches;
  }
  void OnDetach() override {
    if (window) toolkit::RemoveNativeChild(*window, box);
    window = nullptr;
    ++detaches;
  }

  HWND box = nullptr;
  toolkit::SkinWindow* window = nullptr;
  int presses = 0;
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
  RECT placed{};
  GetWindowRect(control->box, &placed);
  EXPECT_EQ((toolkit::Rect{placed.left, placed.top, placed.right, placed.bottom}),
            web->Pos().Offset(at.left, at.top));

  // (400, 180) lies in the caption strip, but the press belongs to the view.
  Xdotool("mousemove " + Point(at.left + 400, at.top + 180) + " click 1");
  EXPECT_TRUE(PumpUntil([&] { return control->presses == 1; }, 5s));
  toolkit::Rect still;
  ASSERT_TRUE(OnScreen(window, "custom", &still));
  EXPECT_EQ(still, at);

  // Moved with the window.
  window.MoveWindow(100, 60);
  PumpFor(200ms);
  EXPECT_GT(redOnScreen({100, 60, 0, 0}), area * 9 / 10);

  // Hidden with its container, shown again with it.
  web->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(control->box));
  EXPECT_LT(redOnScreen({100, 60, 0, 0}), area / 100);
  web->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(control->box));

  HWND box = control->box;
  window.DestroyWindow();
  EXPECT_EQ(control->detaches, 1);
  EXPECT_FALSE(IsWindow(box));
}

}  // namespace
}  // namespace guitest
