#include "loader/unpack/run_loader.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "base/system/special_folders.h"
#include "loader/unpack/loader.h"
#include "loader/unpack/thistle_texts.h"

int RunLoader(std::span<const std::uint8_t> package, std::FILE* out,
              std::span<const DesktopLibrary> runtime, std::FILE* problems) {
  auto local = LocalAppDataFolder();
  if (!local) {
    // Neither $XDG_DATA_HOME nor $HOME: the folder is unknown, not merely missing.
    std::fprintf(out, "Get Local Path Failed LastErrorID:%u", static_cast<unsigned>(ENOENT));
    std::fflush(out);
    return kExitNoLocalFolder;
  }
  // Written with the system's own separator: the folder is shown as the player
  // knows it and the downloader's path is joined to it.
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  std::string folder = PathToUtf8(*local);
  for (const char* part : {"kestrane", "downloader", "vrel"}) {
    if (folder.empty() || (folder.back() != '/' && folder.back() != separator)) folder += separator;
    folder += part;
  }
  folder += separator;
  std::fprintf(out, "dir:%s\n", folder.c_str());
  // A folder that cannot be made shows when the files cannot be written there.
  CreateFolderPath(folder);

  DesktopRuntimeCheck runtimeCheck(runtime);
  CLoader loader(folder, package, out);
  // An archive that cannot be opened leaves files missing, which Check finds.
  (void)loader.Extract();
  if (const DesktopLibrary* missing = runtimeCheck.FirstMissing()) {
    std::fflush(out);
    std::fprintf(problems, thistle_texts::kMissingDesktopRuntimeFormat, missing->name,
                 missing->package);
    std::fflush(problems);
    return kExitNoDesktopRuntime;
  }
  if (loader.Check()) {
    // A downloader that cannot be started leaves nothing more for the loader
    // to do; the player starts it again.
    (void)loader.Start();
  } else {
    std::fprintf(out, "zip file extract is not finished.");
  }
  std::fflush(out);
  return 0;
}
