/*
 * Checks the exit-confirmation form logic on a layout parsed without a display, against
 * FakeRateLimits, which records every limit set. Filling shows the download limit in KB/s and
 * keeps the options' fonts as the layout gives them. The limit choice applies the field and
 * answers kConfirmStay, while the exit choice answers kConfirmExit and sets nothing.
 */
#include "ui/dialogs/confirm_form.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/dialogs/tests/fake_rate_limits.h"
#include "ui/dialogs/tests/form_layouts.h"
#include "ui/skin/ids/exit_confirm_ids.h"
#include "ui/toolkit/layout_document.h"

namespace {

using dialogs_test::FakeRateLimits;

using ConfirmFormTest = dialogs_test::FormTest<dialogs_test::ConfirmLayoutXml>;

TEST_F(ConfirmFormTest, ShowsTheDownloadLimitAndKeepsOptionFonts) {
  // 51200 bytes/s / 1024 = 50, the text expected below.
  engine_.download = 51200;
  dialogs::FillConfirmControls(Lookup(), &engine_);
  EXPECT_EQ(Find(exit_confirm_ids::kTxtLimit).Text(), "50");
  for (const char* name : {exit_confirm_ids::kCbLimit, exit_confirm_ids::kCbExit}) {
    const toolkit::ControlFonts& fonts = Find(name).Fonts();
    // Font 1 is the one both options name in the layout, and the hot, selected and pushed fonts
    // must all equal it.
    EXPECT_EQ(fonts.normal, 1) << name;
    EXPECT_EQ(fonts.hot, fonts.normal) << name;
    EXPECT_EQ(fonts.selected, fonts.normal) << name;
    EXPECT_EQ(fonts.pushed, fonts.normal) << name;
  }
  engine_.download = 0;
  dialogs::FillConfirmControls(Lookup(), &engine_);
  EXPECT_EQ(Find(exit_confirm_ids::kTxtLimit).Text(), "0");
}

TEST_F(ConfirmFormTest, LimitChoiceAppliesAndStays) {
  ASSERT_TRUE(Find(exit_confirm_ids::kCbLimit).IsSelected());  // the layout's choice at opening
  ASSERT_FALSE(Find(exit_confirm_ids::kCbExit).IsSelected());
  struct Case {
    const char* text;
    std::optional<int> applied;
  } cases[] = {
      {"100", 102400},
      {"", std::nullopt},  // an empty field keeps the limit
      {"abc", 0},          // not a number: unlimited
      {"3000000", 2097151 * 1024},
      {"-20", 0},
  };
  for (const Case& c : cases) {
    // A fresh engine for each case means downloadSet shows only this case, and nullopt means no
    // call was made.
    engine_ = FakeRateLimits{};
    Find(exit_confirm_ids::kTxtLimit).SetText(c.text);
    EXPECT_EQ(dialogs::ConfirmChoice(Lookup(), &engine_), dialogs::kConfirmStay) << c.text;
    EXPECT_EQ(engine_.downloadSet, c.applied) << c.text;
  }
}

TEST_F(ConfirmFormTest, ExitChoiceQuitsAndIgnoresTheField) {
  Find(exit_confirm_ids::kCbExit).Selected(true);
  // Both options share one group, so selecting exit must deselect the limit option.
  EXPECT_FALSE(Find(exit_confirm_ids::kCbLimit).IsSelected());  // one radio group
  Find(exit_confirm_ids::kTxtLimit).SetText("100");
  EXPECT_EQ(dialogs::ConfirmChoice(Lookup(), &engine_), dialogs::kConfirmExit);
  EXPECT_FALSE(engine_.downloadSet);
}

}  // namespace
