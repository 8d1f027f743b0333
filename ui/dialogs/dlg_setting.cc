/*
 * Runs the settings dialog over a rate-limit source. A dialog built from an engine owns an
 * EngineRateLimits wrapper, while the test constructor borrows any IRateLimits. InitWindow fills
 * the controls through FillSettingControls and binds the buttons. OK goes through Apply, which
 * passes the fields to ApplySettingControls and closes with 1. Close and Cancel close with 0 and
 * apply nothing, and Run returns 0 when the window cannot be created.
 */
#include "ui/dialogs/dlg_setting.h"

#include "engine/bt.h"
#include "ui/dialogs/dialog_icon.h"
#include "ui/dialogs/setting_form.h"
#include "ui/skin/ids/settings_ids.h"
#include "ui/texts/bramble_texts.h"

CDlgSetting::CDlgSetting(CBT* engine) {
  if (engine) {
    engineLimits_ = std::make_unique<dialogs::EngineRateLimits>(*engine);
    limits_ = engineLimits_.get();
  }
}

CDlgSetting::CDlgSetting(dialogs::IRateLimits* limits) : limits_(limits) {}

CDlgSetting::~CDlgSetting() = default;

void CDlgSetting::InitWindow() {
  dialogs::UseOwnerIcon(*this);
  dialogs::FillSettingControls([this](std::string_view name) { return FindControl(name); },
                               limits_);
  Clicks().Bind(settings_ids::kBtnClose, [this] { Close(0); });
  Clicks().Bind(settings_ids::kBtnOK, [this] { Apply(); });
  Clicks().Bind(settings_ids::kBtnCancel, [this] { Close(0); });
}

void CDlgSetting::Apply() {
  dialogs::ApplySettingControls([this](std::string_view name) { return FindControl(name); },
                                limits_);
  // The fields are read before Close, while the window and its controls are still there.
  Close(1);
}

int CDlgSetting::Run(toolkit::SkinWindow& owner) {
  if (!Create(&owner, std::string_view(texts::kSettingTitle))) return 0;
  CenterWindow();
  const int result = ShowModal();
  if (IsWindow()) DestroyWindow();
  return result;
}
