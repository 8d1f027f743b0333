/*
 * Tests that FillSettingControls writes the engine's byte-per-second limits into the two speed
 * fields as KB/s text, and that ApplySettingControls reads those fields back into limits on a
 * FakeRateLimits engine. The fixture builds the setting layout from XML and offers Lookup and Find
 * over its controls. The engine and the fields persist from one case to the next, so each case
 * resets what it checks.
 */
#include "ui/dialogs/setting_form.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/dialogs/tests/fake_rate_limits.h"
#include "ui/dialogs/tests/form_layouts.h"
#include "ui/skin/ids/settings_ids.h"
#include "ui/toolkit/layout_document.h"

namespace {

using dialogs_test::FakeRateLimits;

using SettingFormTest = dialogs_test::FormTest<dialogs_test::SettingLayoutXml>;

TEST_F(SettingFormTest, ShowsLimitsInKbPerSecond) {
  struct Case {
    int download, upload;
    const char *downloadText, *uploadText;
  } cases[] = {
      {1536000, 0, "1500", "0"},   // unlimited upload shows 0
      {1000, 204800, "0", "200"},  // less than 1 KB/s truncates to 0
      {-1, -1, "0", "0"},          // the library's unlimited
  };
  for (const Case& c : cases) {
    engine_.download = c.download;
    engine_.upload = c.upload;
    // Worked: 1536000 / 1024 = 1500 exactly, 1000 / 1024 truncates to 0, and 204800 / 1024 = 200.
    dialogs::FillSettingControls(Lookup(), &engine_);
    EXPECT_EQ(Find(settings_ids::kTxtSpeed).Text(), c.downloadText);
    EXPECT_EQ(Find(settings_ids::kTxtSpeed2).Text(), c.uploadText);
  }
}

TEST_F(SettingFormTest, OffersOnlyTheNoProxyItem) {
  dialogs::FillSettingControls(Lookup(), &engine_);
  dialogs::FillSettingControls(Lookup(), &engine_);  // no second copy on a refill
  const toolkit::Control& proxy = Find(settings_ids::kCbProxy);
  ASSERT_EQ(proxy.Items().size(), 1u);
  EXPECT_EQ(proxy.Items()[0], "不使用代理服务器");
  EXPECT_EQ(proxy.CurSel(), 0);
}

TEST_F(SettingFormTest, WithoutEngineShowsZeroAndAppliesNothing) {
  Find(settings_ids::kTxtSpeed).SetText("77");
  // With no engine, both fields are overwritten with 0 rather than kept; the "77" typed first
  // shows this.
  dialogs::FillSettingControls(Lookup(), nullptr);
  EXPECT_EQ(Find(settings_ids::kTxtSpeed).Text(), "0");
  EXPECT_EQ(Find(settings_ids::kTxtSpeed2).Text(), "0");
  Find(settings_ids::kTxtSpeed).SetText("5");
  dialogs::ApplySettingControls(Lookup(), nullptr);  // must not crash
}

// Worked: "12abc" reads 12, giving 12 * 1024 = 12288. "-5" becomes 0. 9999999 * 1024 would
// overflow int, so the limit is held at 2097151 * 1024.
TEST_F(SettingFormTest, AppliesTypedValuesTimes1024) {
  struct Case {
    const char *download, *upload;
    std::optional<int> downloadSet, uploadSet;
  } cases[] = {
      {"200", "10", 204800, 10240},
      {"12abc", "abc", 12288, 0},         // up to the first non-digit; none gives 0
      {"300", "", 307200, std::nullopt},  // an empty field is left alone
      {"", "", std::nullopt, std::nullopt},
      {"-5", "9999999", 0, 2097151 * 1024},  // clamped, never wrapped
      {" 64", "+8", 65536, 8192},
  };
  for (const Case& c : cases) {
    // A fresh fake clears downloadSet and uploadSet, so a nullopt expectation proves that this
    // case set nothing.
    engine_ = FakeRateLimits{};
    Find(settings_ids::kTxtSpeed).SetText(c.download);
    Find(settings_ids::kTxtSpeed2).SetText(c.upload);
    dialogs::ApplySettingControls(Lookup(), &engine_);
    EXPECT_EQ(engine_.downloadSet, c.downloadSet) << c.download;
    EXPECT_EQ(engine_.uploadSet, c.uploadSet) << c.upload;
  }
}

TEST(SettingFormMissingControls, SkipsWhatTheLayoutLacks) {
  auto document = toolkit::LayoutDocument::Parse(
      R"(<?xml version="1.0" encoding="utf-8"?><Window size="10,10"><VerticalLayout/></Window>)");
  ASSERT_TRUE(document);
  FakeRateLimits engine;
  // The bare layout has none of the setting controls, so both calls must pass over the speed
  // fields without touching the engine.
  auto lookup = [&](std::string_view name) { return document->FindControl(name); };
  dialogs::FillSettingControls(lookup, &engine);
  dialogs::ApplySettingControls(lookup, &engine);
  EXPECT_FALSE(engine.downloadSet);
  EXPECT_FALSE(engine.uploadSet);
}

}  // namespace
