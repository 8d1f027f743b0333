// The main window's icon on Windows: icon resource 108 of the program (this
// test program carries bramble.exe's), large and small.
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/main/window_icon.h"
#include "ui/toolkit/skin_window_win32.h"
#include "ui/toolkit/tests/gui_support.h"

namespace {

HICON ResourceIcon(int width, int height) {
  // Shared icons of one resource and size are one handle.
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(108),
                                         IMAGE_ICON, width, height, LR_SHARED));
}

class WindowIconWin32GuiTest : public guitest::GuiTest {};

TEST_F(WindowIconWin32GuiTest, TheWindowShowsIconResource108) {
  const HICON big = ResourceIcon(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
  const HICON small =
      ResourceIcon(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  guitest::LayoutWindow window("downloader.xml");
  ASSERT_TRUE(window.Create(nullptr, "DownLoader"));
  ASSERT_TRUE(SetProgramIcon(window));
  HWND hwnd = toolkit::NativeHandle(window);
  // NOLINTBEGIN(performance-no-int-to-ptr): WM_GETICON answers with a handle.
  EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0)), big);
  EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0)), small);
  // NOLINTEND(performance-no-int-to-ptr)
  window.DestroyWindow();
}

}  // namespace
