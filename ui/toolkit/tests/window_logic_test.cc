// A window's logic driven without a display: layout loaded from the real skin,
// clicks dispatched through the click table, the close result recorded.
#include <gtest/gtest.h>

#include <filesystem>

#include "ui/toolkit/skin_resources.h"
#include "ui/toolkit/skin_window.h"

namespace {

class ConfirmLogic : public toolkit::SkinWindow {
 public:
  std::string GetWindowClassName() const override { return "_CONFIRM_"; }
  std::string GetSkinFile() const override { return "exit_confirm.xml"; }
  void InitWindow() override {
    Clicks().Bind("btnOK", [this] { Close(FindControl("cbLimit")->IsSelected() ? 1 : 0); });
    Clicks().Bind("btnCancel", [this] { Close(1); });
    if (auto* limit = FindControl("txtLimit")) limit->SetText(L"50");
  }
};

TEST(WindowLogicTest, ClicksRunHandlersAndCloseResultsWithoutADisplay) {
  std::filesystem::path archive = BRAMBLE_SKIN_ARCHIVE_PATH;
  toolkit::SkinResources::Instance().SetResourcePath(archive.parent_path());
  toolkit::SkinResources::Instance().SetResourceZip(archive.filename().string());

  ConfirmLogic window;
  ASSERT_TRUE(window.LoadLayout());
  EXPECT_FALSE(window.IsWindow());
  EXPECT_EQ(window.FindControl("txtLimit")->Text(), "50");
  EXPECT_EQ(window.FindControl("btnOK")->Pos(), (toolkit::Rect{352, 187, 452, 215}));

  EXPECT_TRUE(window.Clicks().Dispatch("btnOK"));
  EXPECT_EQ(window.ModalResult(), 1);
  window.FindControl("cbExit")->Selected(true);
  window.Clicks().Dispatch("btnOK");
  EXPECT_EQ(window.ModalResult(), 0);
  EXPECT_FALSE(window.Clicks().Dispatch("btnClose"));  // not bound here

  class Missing : public ConfirmLogic {
    std::string GetSkinFile() const override { return "nothing.xml"; }
  } missing;
  EXPECT_FALSE(missing.LoadLayout());
}

}  // namespace
