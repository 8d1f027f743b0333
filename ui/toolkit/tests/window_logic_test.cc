// A window's logic driven without a display: layout loaded from the real skin,
// clicks dispatched through the click table, the close result recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/core/utf8_path.h"
#include "ui/toolkit/edit.h"
#include "ui/toolkit/missing_control.h"
#include "ui/toolkit/option.h"
#include "ui/toolkit/skin_resources.h"
#include "ui/toolkit/skin_window.h"

namespace {

void UseRealSkin() {
  std::filesystem::path archive = PathFromUtf8(BRAMBLE_SKIN_ARCHIVE_PATH);
  toolkit::SkinResources::Instance().SetResourcePath(archive.parent_path());
  toolkit::SkinResources::Instance().SetResourceZip(PathToUtf8(archive.filename()));
}

class ConfirmLogic : public toolkit::SkinWindow {
 public:
  std::string GetWindowClassName() const override { return "_CONFIRM_"; }
  std::string GetSkinFile() const override { return "exit_confirm.xml"; }
  void InitWindow() override {
    Clicks().Bind("btnOK",
                  [this] { Close(FindControl<toolkit::Option>("cbLimit")->IsSelected() ? 1 : 0); });
    Clicks().Bind("btnCancel", [this] { Close(1); });
    if (auto* limit = FindControl<toolkit::Edit>("txtLimit")) limit->SetText("50");
  }
};

TEST(WindowLogicTest, ClicksRunHandlersAndCloseResultsWithoutADisplay) {
  UseRealSkin();

  ConfirmLogic window;
  ASSERT_TRUE(window.LoadLayout());
  EXPECT_FALSE(window.IsWindow());
  EXPECT_EQ(window.FindControl<toolkit::Edit>("txtLimit")->Text(), "50");
  EXPECT_EQ(window.FindControl("btnOK")->Pos(), (toolkit::Rect{352, 187, 452, 215}));

  EXPECT_TRUE(window.Clicks().Dispatch("btnOK"));
  EXPECT_EQ(window.ModalResult(), 1);
  window.FindControl<toolkit::Option>("cbExit")->Selected(true);
  window.Clicks().Dispatch("btnOK");
  EXPECT_EQ(window.ModalResult(), 0);
  EXPECT_FALSE(window.Clicks().Dispatch("btnClose"));  // not bound here

  class Missing : public ConfirmLogic {
    std::string GetSkinFile() const override { return "nothing.xml"; }
  } missing;
  EXPECT_FALSE(missing.LoadLayout());
}

std::vector<std::string> missingSeen;

// A name the layout lacks (or a control of another kind than asked for) still
// answers null, but no longer silently; asking whether a control is there
// reports nothing.
TEST(WindowLogicTest, LookupOfANameTheLayoutLacksIsReported) {
  UseRealSkin();
  ConfirmLogic window;
  ASSERT_TRUE(window.LoadLayout());
  missingSeen.clear();
  toolkit::SetMissingControlHandler([](std::string_view layout, std::string_view name) {
    missingSeen.push_back(std::string(layout) + ":" + std::string(name));
  });

  EXPECT_NE(window.FindControl("txtLimit"), nullptr);
  EXPECT_TRUE(window.HasControl("txtLimit"));
  EXPECT_FALSE(window.HasControl("txtPath"));
  EXPECT_TRUE(missingSeen.empty());

  EXPECT_EQ(window.FindControl("txtLimt"), nullptr);
  // Asked for as the wrong kind: as much a fault as a wrong name.
  EXPECT_EQ(window.FindControl<toolkit::Edit>("cbLimit"), nullptr);
  EXPECT_NE(window.FindControl<toolkit::Option>("cbLimit"), nullptr);
  toolkit::SetMissingControlHandler(nullptr);
  EXPECT_EQ(missingSeen, (std::vector<std::string>{"exit_confirm.xml:txtLimt",
                                                   "exit_confirm.xml:cbLimit (another kind)"}));
}

}  // namespace
