/*
 * Runs the exit-confirmation dialog. The constructor chooses the source of limits, InitWindow
 * fills the controls through the confirm form logic and binds the three buttons, and Run shows the
 * dialog modally and returns the answer. A dialog built from an engine owns its EngineRateLimits
 * wrapper and points limits_ at it. Close and Cancel answer kConfirmStay, while OK lets
 * ConfirmChoice decide. A window that cannot be created answers kConfirmExit.
 */
#include "ui/dialogs/dlg_confirm.h"

#include "engine/bt.h"
#include "ui/dialogs/dialog_icon.h"
#include "ui/skin/ids/exit_confirm_ids.h"
#include "ui/texts/bramble_texts.h"

CDlgConfirm::CDlgConfirm(CBT* engine) {
  if (engine) {
    // The wrapper lives as long as the dialog. limits_ stays null when engine is null.
    engineLimits_ = std::make_unique<dialogs::EngineRateLimits>(*engine);
    limits_ = engineLimits_.get();
  }
}

CDlgConfirm::CDlgConfirm(dialogs::IRateLimits* limits) : limits_(limits) {}

CDlgConfirm::~CDlgConfirm() = default;

void CDlgConfirm::InitWindow() {
  dialogs::UseOwnerIcon(*this);
  auto find = [this](std::string_view name) { return FindControl(name); };
  dialogs::FillConfirmControls(find, limits_);
  Clicks().Bind(exit_confirm_ids::kBtnClose, [this] { Close(dialogs::kConfirmStay); });
  Clicks().Bind(exit_confirm_ids::kBtnOK,
                [this, find] { Close(dialogs::ConfirmChoice(find, limits_)); });
  Clicks().Bind(exit_confirm_ids::kBtnCancel, [this] { Close(dialogs::kConfirmStay); });
}

int CDlgConfirm::Run(toolkit::SkinWindow& owner) {
  if (!Create(&owner, std::string_view(texts::kConfirmTitle))) return dialogs::kConfirmExit;
  CenterWindow();
  const int result = ShowModal();
  // The window may already be gone when ShowModal returns, as when it was destroyed without an
  // answer, so only a live window is destroyed here.
  if (IsWindow()) DestroyWindow();
  return result;
}
