// The question asked when the main window is closed during a download: keep
// downloading with a lower download limit (the default), or quit now. Only
// the answer kConfirmExit (0) lets the main window close; choosing the limit
// applies it before the dialog goes.
//
//   auto confirm = std::make_unique<CDlgConfirm>(engine);
//   const int answer = confirm->Run(mainWindow);  // returns once the dialog is gone
//   confirm.reset();
//   if (answer == dialogs::kConfirmExit) ...  // close the main window
#pragma once

#include <memory>
#include <string>

#include "ui/dialogs/confirm_form.h"
#include "ui/dialogs/rate_limits.h"
#include "ui/toolkit/skin_window.h"

class CBT;

class CDlgConfirm : public toolkit::SkinWindow {
 public:
  // engine is not owned; null leaves the limit alone.
  explicit CDlgConfirm(CBT* engine);
  // For tests: any source of limits (null: none).
  explicit CDlgConfirm(dialogs::IRateLimits* limits);
  ~CDlgConfirm() override;

  std::string GetWindowClassName() const override { return "_CONFIRM_"; }
  std::string GetSkinFile() const override { return "exit_confirm.xml"; }
  void InitWindow() override;

  // Creates the window owned by owner with the title "CONFIRM", centres it,
  // runs it modally and destroys it. kConfirmStay after Cancel, the close
  // button or OK on the limit; kConfirmExit after OK on "直接退出" or when the
  // window went away without an answer.
  int Run(toolkit::SkinWindow& owner);

 private:
  std::unique_ptr<dialogs::EngineRateLimits> engineLimits_;
  dialogs::IRateLimits* limits_ = nullptr;
};
