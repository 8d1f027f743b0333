#include "base/system/process.h"
#include "loader/unpack/downloader_launch.h"

const char* DownloaderFileName() {
  return "bramble";
}

Outcome StartDownloader(const std::filesystem::path& program, const std::filesystem::path& folder) {
  return StartDetached(program, {}, folder);
}
