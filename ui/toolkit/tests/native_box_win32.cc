// The test's native box on Win32: a popup of its own class, painted red by
// its class brush.
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/toolkit/skin_window_win32.h"
#include "ui/toolkit/tests/native_box.h"

namespace guitest {

namespace {

constexpr wchar_t kBoxClass[] = L"BrambleTestNativeBox";

}  // namespace

struct NativeBox::Native {
  HWND box = nullptr;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
      // The window's user data is where Win32 keeps the owner's pointer.
      // NOLINTNEXTLINE(performance-no-int-to-ptr)
      ++reinterpret_cast<NativeBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))->presses_;
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

NativeBox::NativeBox() : native_(std::make_unique<Native>()) {
  static const bool kRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Native::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(0xE0, 0x20, 0x20));
    wc.lpszClassName = kBoxClass;
    return RegisterClassExW(&wc) != 0;
  }();
  EXPECT_TRUE(kRegistered);
  native_->box = CreateWindowExW(0, kBoxClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(native_->box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

NativeBox::~NativeBox() = default;

void NativeBox::AddTo(toolkit::SkinWindow& window, toolkit::Control& anchor) {
  toolkit::AddNativeChild(window, anchor, native_->box);
}

void NativeBox::RemoveFrom(toolkit::SkinWindow& window) {
  toolkit::RemoveNativeChild(window, native_->box);
}

toolkit::Rect NativeBox::Placed(const toolkit::SkinWindow&) const {
  RECT placed{};
  GetWindowRect(native_->box, &placed);
  return {placed.left, placed.top, placed.right, placed.bottom};
}

bool NativeBox::Visible() const {
  return IsWindowVisible(native_->box);
}

bool NativeBox::Released() const {
  return !IsWindow(native_->box);
}

}  // namespace guitest
