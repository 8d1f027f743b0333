#include "base/core/utf8_path.h"
#include "base/system/process.h"
#include "ui/main/game_start.h"

bool StartGameTarget(const std::filesystem::path& target,
                     const std::filesystem::path& workingFolder) {
  // A program of this platform runs directly, in the downloader's own working
  // folder; anything else (a Windows program, a document) goes to the desktop.
  if (IsExecutableFile(target)) {
    return StartDetached(target, {}, workingFolder).ok();
  }
  return OpenWithDefaultHandler(PathToUtf8(target)).ok();
}
