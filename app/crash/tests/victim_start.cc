#include "app/crash/tests/victim_start.h"

#include "app/crash/crash_guard.h"
#include "app/crash/install_error_box.h"
#include "base/log/log_file.h"

bool StartLikeTheDownloader(const char* upload_url) {
  CrashGuardConfig config = DownloaderCrashGuardConfig();
  if (upload_url) config.upload_url = upload_url;
  const Outcome installed = InstallCrashGuard(config);
  if (!installed) {
    ShowCrashGuardInstallError(installed.message());
    return false;
  }
  AddCrashGuardScreenshot(95);

  CLogFile& log = CLogFile::Instance();
  log.Write("=============================================================\r\n");
  log.Write("Program Start\r\n");
  log.Write("=============================================================\r\n");
  return true;
}

void EndLikeTheDownloader() {
  CLogFile& log = CLogFile::Instance();
  log.Write("closed\r\n");
  log.Close();
  UninstallCrashGuard();
}
