// The dialogs' forms against the real engine: what they show comes from the
// torrent, what they apply reaches it.
#include <gtest/gtest.h>

#include "ui/dialogs/confirm_form.h"
#include "ui/dialogs/rate_limits.h"
#include "ui/dialogs/setting_form.h"
#include "ui/dialogs/tests/engine_fixture.h"
#include "ui/dialogs/tests/form_layouts.h"
#include "ui/skin/ids/exit_confirm_ids.h"
#include "ui/skin/ids/settings_ids.h"
#include "ui/toolkit/layout_document.h"

namespace {

class EngineRateLimitsTest : public dialogs_test::EngineTest {
 protected:
  // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns a
  // value.
  std::unique_ptr<toolkit::LayoutDocument> Load(const std::string& xml) {
    auto document = toolkit::LayoutDocument::Parse(xml);
    EXPECT_TRUE(document);
    return document;
  }
  // The lookup holds the document by reference and must not outlive it.
  static dialogs::ControlLookup LookupIn(toolkit::LayoutDocument& document) {
    return [&document](std::string_view name) { return document.FindControl(name); };
  }
};

TEST_F(EngineRateLimitsTest, SettingsShowAndApplyTheTorrentsLimits) {
  dialogs::EngineRateLimits limits(*engine_);
  // 1536000 and 51200 bytes/s are 1500 and 50 KB/s, the texts expected below.
  engine_->SetDownloadLimit(1536000);
  engine_->SetUploadLimit(51200);
  auto document = Load(dialogs_test::SettingLayoutXml());
  dialogs::FillSettingControls(LookupIn(*document), &limits);
  EXPECT_EQ(document->FindControl(settings_ids::kTxtSpeed)->Text(), "1500");
  EXPECT_EQ(document->FindControl(settings_ids::kTxtSpeed2)->Text(), "50");

  document->FindControl(settings_ids::kTxtSpeed)->SetText("200");
  // Clearing the upload field must keep 51200.
  document->FindControl(settings_ids::kTxtSpeed2)->SetText("");
  dialogs::ApplySettingControls(LookupIn(*document), &limits);
  EXPECT_EQ(engine_->GetDownloadLimit(), 204800);
  EXPECT_EQ(engine_->GetUploadLimit(), 51200);  // the cleared field left it alone

  // 99999999 KB/s exceeds kMaxLimitKb (2097151), so KbToBytesPerSecond clamps it to 2097151 * 1024
  // instead of overflowing int.
  document->FindControl(settings_ids::kTxtSpeed)->SetText("99999999");
  dialogs::ApplySettingControls(LookupIn(*document), &limits);
  EXPECT_EQ(engine_->GetDownloadLimit(), 2097151 * 1024);  // clamped, not wrapped
}

TEST_F(EngineRateLimitsTest, ConfirmShowsAndAppliesTheDownloadLimit) {
  dialogs::EngineRateLimits limits(*engine_);
  auto document = Load(dialogs_test::ConfirmLayoutXml());
  dialogs::FillConfirmControls(LookupIn(*document), &limits);
  // A freshly added torrent has no download limit, 0 bytes/s, which shows as "0".
  EXPECT_EQ(document->FindControl(exit_confirm_ids::kTxtLimit)->Text(), "0");  // unlimited

  document->FindControl(exit_confirm_ids::kTxtLimit)->SetText("100");
  EXPECT_EQ(dialogs::ConfirmChoice(LookupIn(*document), &limits), dialogs::kConfirmStay);
  EXPECT_EQ(engine_->GetDownloadLimit(), 102400);
}

}  // namespace
