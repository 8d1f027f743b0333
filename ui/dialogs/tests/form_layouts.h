// The dialogs' layouts for the display-free tests: the skin's own files, or
// stand-ins with the same named controls while the skin is not in the tree.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/sandbox.h"
#include "ui/dialogs/control_lookup.h"
#include "ui/dialogs/tests/fake_rate_limits.h"
#include "ui/toolkit/layout_document.h"

namespace dialogs_test {

// The names must match the ones the setting form looks up through settings_ids. The unnamed edit
// is never looked up.
inline constexpr char kSettingLayout[] = R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<Window size="592,402" caption="0,0,0,100">
  <Font id="0" name="微软雅黑" size="16" bold="true"/>
  <VerticalLayout name="_bg">
    <Button name="btnClose" float="true" pos="562,16,0,0" width="11" height="10"/>
    <Edit name="txtSpeed" text="0" float="true" pos="160,92,0,0" width="106" height="26"/>
    <Edit name="txtSpeed2" text="0" float="true" pos="160,123,0,0" width="106" height="26"/>
    <Combo name="cbProxy" float="true" pos="39,223,0,0" width="150" height="26"/>
    <Edit float="true" pos="453,223,0,0" width="66" height="26" text="1080"/>
    <Button name="btnOK" text="确定" float="true" pos="348,357,0,0" width="100" height="28"/>
    <Button name="btnCancel" text="取消" float="true" pos="463,357,0,0" width="100" height="28"/>
  </VerticalLayout>
</Window>)";

// Both options carry group 1, so selecting one deselects the other. cbLimit starts selected, which
// the tests rely on, and both use font 1, the font the fill test checks.
inline constexpr char kConfirmLayout[] = R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<Window size="592,231" caption="0,0,0,45">
  <Font id="0" name="微软雅黑" size="16" bold="true"/>
  <Font id="1" name="微软雅黑" size="14"/>
  <VerticalLayout name="_BG">
    <Button name="btnClose" float="true" pos="562,17,0,0" width="11" height="10"/>
    <Option name="cbLimit" text="我还要上网,请限制下载速度" font="1" group="1" selected="true"
            float="true" pos="48,99,0,0" width="208" height="16"/>
    <Edit name="txtLimit" text="0" font="1" float="true" pos="264,94,0,0" width="68" height="26"/>
    <Option name="cbExit" text="直接退出" font="1" group="1" float="true" pos="48,129,0,0"
            width="90" height="16"/>
    <Button name="btnOK" text="确定" float="true" pos="352,187,0,0" width="100" height="28"/>
    <Button name="btnCancel" text="取消" float="true" pos="467,187,0,0" width="100" height="28"/>
  </VerticalLayout>
</Window>)";

// Prefers the layout file under BRAMBLE_SOURCE_DIR when it exists, so the tests follow the real
// skin. Otherwise the embedded text given as standIn is used.
inline std::string LayoutXml(const char* file, const char* standIn) {
  const std::filesystem::path shipped =
      std::filesystem::path(BRAMBLE_SOURCE_DIR) / "ui" / "skin" / "layouts" / file;
  if (std::filesystem::exists(shipped)) return testing_support::ReadFileBytes(shipped);
  return standIn;
}

inline std::string SettingLayoutXml() {
  return LayoutXml("settings.xml", kSettingLayout);
}
inline std::string ConfirmLayoutXml() {
  return LayoutXml("exit_confirm.xml", kConfirmLayout);
}

// One dialog's layout parsed without a display, the lookup its form logic uses,
// and a fake engine holding the limits.
template <std::string (*LayoutXmlOf)()>
class FormTest : public ::testing::Test {
 protected:
  // A fresh parse for every test means text set in one test never carries into the next.
  void SetUp() override {
    auto document = toolkit::LayoutDocument::Parse(LayoutXmlOf());
    // A failed parse prints the outcome's message and stops the test before document_ is used.
    ASSERT_TRUE(document) << document.outcome().message();
    document_ = std::move(*document);
  }
  // The form logic asks only for controls its layout has.
  dialogs::ControlLookup Lookup() {
    // Captures this, so a lookup is valid only while the fixture lives.
    return [this](std::string_view name) {
      toolkit::Control* control = document_->FindControl(name);
      // A missing control fails the test but still returns null, so the form logic runs on as it
      // would without that control.
      EXPECT_TRUE(control) << "the layout has no control named " << name;
      return control;
    };
  }
  // Dereferences without a check, so it is meant only for names the layout has.
  template <class Kind>
  Kind& Find(std::string_view name) {
    return *document_->FindControl<Kind>(name);
  }

  std::unique_ptr<toolkit::LayoutDocument> document_;
  // Holds the limits that FillConfirmControls and the setting form read, and records what they
  // set.
  FakeRateLimits engine_;
};

}  // namespace dialogs_test
