// The two dialogs as real windows of the skin on the X display, driven with
// the pointer and the keyboard.
#include <gtest/gtest.h>

#include "ui/dialogs/dlg_confirm.h"
#include "ui/dialogs/dlg_setting.h"
#include "ui/dialogs/tests/dialog_driver.h"
#include "ui/dialogs/tests/fake_rate_limits.h"
#include "ui/dialogs/tests/window_facts.h"
#include "ui/toolkit/tests/gui_support.h"

namespace {

using dialogs_test::ClickOn;
using dialogs_test::FakeRateLimits;
using dialogs_test::Later;
using dialogs_test::TypeInto;
using dialogs_test::When;
using guitest::LayoutWindow;
using namespace std::chrono_literals;

std::string Text(toolkit::SkinWindow& window, const char* name) {
  return window.FindControl<toolkit::Label>(name)->Text();
}

// The GUI tests' fixture provides a real owner window and a recording engine for the dialogs.
class DialogsGuiTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    // Each test gets a shown owner window with an icon at a fixed place, for the dialog to centre
    // over and take its icon from.
    ASSERT_TRUE(owner_.Create(nullptr, "DownLoader"));
    dialogs_test::GiveIcon(owner_);
    guitest::ShowAt(owner_, "DownLoader", 40, 30);
  }

  LayoutWindow owner_{"downloader.xml"};
  FakeRateLimits engine_;
};

TEST_F(DialogsGuiTest, SettingsShowTheLimitsAndApplyWhatIsTyped) {
  engine_.download = 1536000;
  engine_.upload = 0;
  CDlgSetting dialog(&engine_);
  std::string title, role, shownDownload, shownUpload;
  std::vector<std::string> proxyItems;
  bool hasIcon = false, ownerDisabled = false;
  // The callback runs inside the dialog's modal loop, so it stores what it sees in locals that are
  // checked after Run returns.
  Later([&] {
    const dialogs_test::WindowFacts facts = dialogs_test::FactsOf(dialog);
    title = facts.title;
    role = facts.windowClass;
    hasIcon = facts.hasIcon;
    // The owner should be disabled only while the modal dialog is up, and enabled again once Run
    // returns, as checked below.
    ownerDisabled = !owner_.IsWindowEnabled();
    shownDownload = Text(dialog, "txtSpeed");
    shownUpload = Text(dialog, "txtSpeed2");
    proxyItems = dialog.FindControl<toolkit::Combo>("cbProxy")->Items();
    TypeInto(dialog, "txtSpeed", "200");
    // Typing through xdotool is asynchronous, so the next step waits until the field shows the
    // typed text.
    When([&] { return Text(dialog, "txtSpeed") == "200"; },
         [&] {
           // A cleared field must leave the upload limit alone, so uploadSet must stay unset.
           TypeInto(dialog, "txtSpeed2", "");  // cleared: the upload limit stays
           When([&] { return Text(dialog, "txtSpeed2").empty(); },
                [&] { ClickOn(dialog, "btnOK"); });
         });
  });
  // OK is the only way to the result 1.
  EXPECT_EQ(dialog.Run(owner_), 1);
  EXPECT_EQ(title, "设置");
  EXPECT_EQ(role, "_SETTING_");
  EXPECT_TRUE(hasIcon);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(owner_.IsWindowEnabled());
  // 1536000 bytes/s / 1024 = 1500 KB/s.
  EXPECT_EQ(shownDownload, "1500");
  EXPECT_EQ(shownUpload, "0");
  EXPECT_EQ(proxyItems, std::vector<std::string>{"不使用代理服务器"});
  // The typed 200 KB/s times 1024 gives 204800 bytes/s.
  EXPECT_EQ(engine_.downloadSet, 204800);
  EXPECT_FALSE(engine_.uploadSet);
  EXPECT_FALSE(dialog.IsWindow());
}

TEST_F(DialogsGuiTest, SettingsCancelCloseAndEscapeApplyNothing) {
  for (const char* button : {"btnCancel", "btnClose"}) {
    CDlgSetting dialog(&engine_);
    bool openAfterEscape = false;
    Later([&] {
      TypeInto(dialog, "txtSpeed", "999");
      When([&] { return Text(dialog, "txtSpeed") == "999"; },
           [&] {
             // Escape must not close the dialog. The button is clicked only after recording that
             // the window survived.
             guitest::XdotoolAsync("key Escape");
             Later([&] {
               openAfterEscape = dialog.IsWindow();
               ClickOn(dialog, button);
             });
           });
    });
    // Cancel and close both give 0 and apply nothing, even though 999 was typed.
    EXPECT_EQ(dialog.Run(owner_), 0) << button;
    EXPECT_TRUE(openAfterEscape) << button;
    EXPECT_FALSE(engine_.downloadSet) << button;
    EXPECT_FALSE(engine_.uploadSet) << button;
  }
}

TEST_F(DialogsGuiTest, SettingsWithoutEngineShowZero) {
  // The cast selects the engine constructor. A null engine shows "0", and OK still returns 1.
  CDlgSetting dialog(static_cast<CBT*>(nullptr));
  std::string shown;
  Later([&] {
    shown = Text(dialog, "txtSpeed");
    ClickOn(dialog, "btnOK");
  });
  EXPECT_EQ(dialog.Run(owner_), 1);
  EXPECT_EQ(shown, "0");
}

TEST_F(DialogsGuiTest, ConfirmLimitChoiceAppliesAndKeepsTheWindow) {
  engine_.download = 51200;
  auto* dialog = new CDlgConfirm(&engine_);
  std::string title, role, shown;
  // exitSelected starts true, so the check below proves the callback really read the option as not
  // selected.
  bool limitSelected = false, exitSelected = true;
  Later([&] {
    const dialogs_test::WindowFacts facts = dialogs_test::FactsOf(*dialog);
    title = facts.title;
    role = facts.windowClass;
    shown = Text(*dialog, "txtLimit");
    limitSelected = dialog->FindControl<toolkit::Option>("cbLimit")->IsSelected();
    exitSelected = dialog->FindControl<toolkit::Option>("cbExit")->IsSelected();
    TypeInto(*dialog, "txtLimit", "100");
    When([&] { return Text(*dialog, "txtLimit") == "100"; }, [&] { ClickOn(*dialog, "btnOK"); });
  });
  // OK on the limit choice keeps the main window, so the answer is kConfirmStay.
  EXPECT_EQ(dialog->Run(owner_), dialogs::kConfirmStay);
  delete dialog;
  EXPECT_EQ(title, "CONFIRM");
  EXPECT_EQ(role, "_CONFIRM_");
  EXPECT_EQ(shown, "50");
  EXPECT_TRUE(limitSelected);
  EXPECT_FALSE(exitSelected);
  // The typed 100 KB/s arrives as 102400 bytes/s.
  EXPECT_EQ(engine_.downloadSet, 102400);
}

TEST_F(DialogsGuiTest, ConfirmExitChoiceQuitsWithoutApplying) {
  CDlgConfirm dialog(&engine_);
  bool oneSelected = false;
  Later([&] {
    TypeInto(dialog, "txtLimit", "100");
    When([&] { return Text(dialog, "txtLimit") == "100"; },
         [&] {
           // After clicking exit, the test waits for the option to show selected before reading
           // the other option and pressing OK.
           ClickOn(dialog, "cbExit");
           When([&] { return dialog.FindControl<toolkit::Option>("cbExit")->IsSelected(); },
                [&] {
                  oneSelected = !dialog.FindControl<toolkit::Option>("cbLimit")->IsSelected();
                  ClickOn(dialog, "btnOK");
                });
         });
  });
  EXPECT_EQ(dialog.Run(owner_), dialogs::kConfirmExit);
  EXPECT_TRUE(oneSelected);
  EXPECT_FALSE(engine_.downloadSet);
}

TEST_F(DialogsGuiTest, ConfirmCancelAndCloseKeepTheWindowAndChangeNothing) {
  for (const char* button : {"btnCancel", "btnClose"}) {
    CDlgConfirm dialog(&engine_);
    bool openAfterEscape = false;
    Later([&] {
      guitest::XdotoolAsync("key Escape");
      Later([&] {
        openAfterEscape = dialog.IsWindow();
        ClickOn(dialog, button);
      });
    });
    // Escape leaves the dialog open, and both buttons answer kConfirmStay without applying
    // anything.
    EXPECT_EQ(dialog.Run(owner_), dialogs::kConfirmStay) << button;
    EXPECT_TRUE(openAfterEscape) << button;
    EXPECT_FALSE(engine_.downloadSet) << button;
  }
}

TEST_F(DialogsGuiTest, ConfirmThatDisappearsWithoutAnAnswerMeansExit) {
  CDlgConfirm dialog(&engine_);
  // Destroying the window without Close ends the modal loop with kConfirmExit, and the owner must
  // be enabled again afterwards.
  Later([&] { dialog.DestroyWindow(); });
  EXPECT_EQ(dialog.Run(owner_), dialogs::kConfirmExit);
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

}  // namespace
