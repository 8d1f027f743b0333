#include "loader/unpack/run_loader.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "base/system/special_folders.h"
#include "loader/unpack/loader.h"
#include "loader/unpack/message_window.h"
#include "loader/unpack/program_libraries.h"
#include "loader/unpack/thistle_texts.h"
#include "loader/unpack/unpack_leftovers.h"

namespace {

// The one sentence, where the player sees it: standard error for a terminal
// or the desktop's log, and a window for a double-click.
int Refuse(std::FILE* out, std::FILE* problems, const std::string& sentence, int exitCode) {
  std::fflush(out);
  std::fputs(sentence.c_str(), problems);
  std::fflush(problems);
  ShowMessageWindow(thistle_texts::kMessageTitle, sentence);
  return exitCode;
}

std::string Sentence(const char* format, const char* first, const char* second) {
  const int size = std::snprintf(nullptr, 0, format, first, second);
  if (size < 0) return format;
  std::string text(static_cast<std::size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, format, first, second);
  return text;
}

}  // namespace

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
  // Held until the end, so that another start meanwhile leaves this one's
  // temporary files alone.
  const auto run = UnpackRun::Begin(folder, loader.FileFolders(), out);
  // An archive that cannot be opened leaves files missing, which Check finds.
  (void)loader.Extract();
  if (const DesktopLibrary* missing = runtimeCheck.FirstMissing()) {
    return Refuse(
        out, problems,
        Sentence(thistle_texts::kMissingDesktopRuntimeFormat, missing->name, missing->package),
        kExitNoDesktopRuntime);
  }
  if (!loader.Check()) {
    std::fprintf(out, "zip file extract is not finished.");
    return Refuse(out, problems,
                  Sentence(loader.OutOfRoom() ? thistle_texts::kNoRoomToUnpackFormat
                                              : thistle_texts::kCannotUnpackFormat,
                           folder.c_str(), ""),
                  kExitCannotUnpack);
  }
  if (loader.KeptCopies() > 0) {
    std::fprintf(problems,
                 loader.OutOfRoom() ? thistle_texts::kStartingKeptCopyFormat
                                    : thistle_texts::kStartingKeptCopyAnywayFormat,
                 folder.c_str());
    std::fflush(problems);
  }
  // bramble's output goes nowhere: a library it cannot load is found here,
  // while there is still someone to tell.
  if (const auto unresolved = FirstUnresolvedLibrary(folder)) {
    return Refuse(out, problems,
                  Sentence(thistle_texts::kUnresolvedLibraryFormat, unresolved->library.c_str(),
                           unresolved->program.c_str()),
                  kExitNoDesktopRuntime);
  }
  // A downloader that cannot be started leaves nothing more for the loader
  // to do; the player starts it again.
  (void)loader.Start();
  std::fflush(out);
  return 0;
}
