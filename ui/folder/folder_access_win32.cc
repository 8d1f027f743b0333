#include <windows.h>

#include <string>

#include "base/core/long_path_win32.h"
#include "ui/folder/folder_access.h"

namespace folder {

bool MayCreateIn(const std::filesystem::path& folder) {
  // The download begins by making a folder here (GameDownload, or the
  // torrent's own), so that is what is tried. A file would be the wrong
  // question: a standard user may make folders in a drive's root but no
  // files, and only trying answers for the folder's access list.
  const std::wstring base =
      LongWin32Path(folder / (L".bramble-probe-" + std::to_wstring(::GetCurrentProcessId())));
  constexpr int kTries = 8;
  for (int i = 0; i < kTries; ++i) {
    const std::wstring probe = base + L"-" + std::to_wstring(i);
    if (::CreateDirectoryW(probe.c_str(), nullptr)) {
      ::RemoveDirectoryW(probe.c_str());
      return true;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

}  // namespace folder
