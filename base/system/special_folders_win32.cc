#include <windows.h>
// After windows.h: the shell's headers need its types.
#include <knownfolders.h>
#include <shlobj.h>

#include "base/system/special_folders.h"

namespace {

// SHGetKnownFolderPath has no MAX_PATH buffer, so a long profile path comes
// back whole. The folder is created when missing, as the shell does for a new
// user whose folders were never opened.
std::optional<std::filesystem::path> KnownFolder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path);
  std::optional<std::filesystem::path> folder;
  if (SUCCEEDED(result) && path && *path) folder = std::filesystem::path(path);
  ::CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> LocalAppDataFolder() {
  return KnownFolder(FOLDERID_LocalAppData);
}

std::optional<std::filesystem::path> DesktopFolder() {
  return KnownFolder(FOLDERID_Desktop);
}
