// The settings dialog: the torrent's download and upload limits in KB/s, and
// a proxy section that offers "no proxy" only and is never read. OK hands the
// limits to the engine, which applies them at once; nothing is saved.
//
//   CDlgSetting dlg(engine);
//   dlg.Run(mainWindow);  // modal; 1 after OK, 0 otherwise
#pragma once

#include <memory>
#include <string>

#include "ui/dialogs/rate_limits.h"
#include "ui/toolkit/skin_window.h"

class CBT;

class CDlgSetting : public toolkit::SkinWindow {
 public:
  // engine is not owned and may be null: then nothing is read or applied.
  explicit CDlgSetting(CBT* engine);
  // For tests: any source of limits (null: none).
  explicit CDlgSetting(dialogs::IRateLimits* limits);
  ~CDlgSetting() override;

  std::string GetWindowClassName() const override { return "_SETTING_"; }
  std::string GetSkinFile() const override { return "settings.xml"; }
  void InitWindow() override;

  // Creates the window owned by owner with the title "设置", centres it over
  // the owner, runs it modally and destroys it; the modal result.
  int Run(toolkit::SkinWindow& owner);

 private:
  void Apply();

  std::unique_ptr<dialogs::EngineRateLimits> engineLimits_;
  dialogs::IRateLimits* limits_ = nullptr;
};
