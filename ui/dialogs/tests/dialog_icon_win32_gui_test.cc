// The dialogs' icon on Win32: the owner's icon, or the program's when the
// owner shows none (a test program carries no icon resource, so the skin's).
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/dialogs/dialog_icon.h"
#include "ui/dialogs/program_icon_win32.h"
#include "ui/dialogs/tests/window_facts.h"
#include "ui/toolkit/skin_window_win32.h"
#include "ui/toolkit/tests/gui_support.h"

namespace {

HICON IconOf(const toolkit::SkinWindow& window, WPARAM which) {
  return reinterpret_cast<HICON>(
      ::SendMessageW(toolkit::NativeHandle(window), WM_GETICON, which, 0));
}

class DialogIconWin32GuiTest : public guitest::GuiTest {};

TEST_F(DialogIconWin32GuiTest, DialogShowsTheOwnersIconElseTheProgramsIcon) {
  guitest::LayoutWindow owner("downloader.xml");
  ASSERT_TRUE(owner.Create(nullptr, "DownLoader"));

  guitest::LayoutWindow plain("settings.xml");
  ASSERT_TRUE(plain.Create(&owner, "设置"));
  dialogs::UseOwnerIcon(plain);
  ASSERT_NE(dialogs::ProgramIcon(ICON_BIG), nullptr);  // from the skin's icon image
  EXPECT_EQ(IconOf(plain, ICON_BIG), dialogs::ProgramIcon(ICON_BIG));
  EXPECT_EQ(IconOf(plain, ICON_SMALL), dialogs::ProgramIcon(ICON_SMALL));
  plain.DestroyWindow();

  dialogs_test::GiveIcon(owner);
  guitest::LayoutWindow dialog("exit_confirm.xml");
  ASSERT_TRUE(dialog.Create(&owner, "CONFIRM"));
  dialogs::UseOwnerIcon(dialog);
  EXPECT_EQ(IconOf(dialog, ICON_BIG), IconOf(owner, ICON_BIG));
  EXPECT_EQ(IconOf(dialog, ICON_SMALL), IconOf(owner, ICON_SMALL));
  dialog.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
