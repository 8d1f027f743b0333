// What the download-folder logic needs from the main window and its engine.
// Folders are the UTF-8 text the player sees in txtPath and dl.ini keeps.
// The main window supplies the real one (window_folder_host.h); tests supply
// fakes that answer the boxes and the folder dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folder {

class IFolderHost {
 public:
  virtual ~IFolderHost() = default;

  // ---- the torrent engine ----
  // The torrent's total size in bytes; 0 without a torrent.
  virtual std::int64_t TotalSize() = 0;
  // The torrent's name (its own top folder); empty when it cannot be had.
  virtual std::string TorrentName() = 0;
  virtual void DeleteResumeData() = 0;

  // ---- the main window ----
  // Whether the layout has the folder field txtPath.
  virtual bool HasPathField() = 0;
  // Shows the folder in txtPath (when it exists).
  virtual void ShowPath(std::string_view folder) = 0;
  // The folder dialog, opened near current; the chosen folder, or nothing
  // when cancelled.
  virtual std::optional<std::string> PickFolder(std::string_view title,
                                                std::string_view current) = 0;
  // A warning box with an OK button owned by the window.
  virtual void ShowWarning(std::string_view text, std::string_view caption) = 0;
  // A question box with OK and Cancel; true only for OK.
  virtual bool AskOkCancel(std::string_view text, std::string_view caption) = 0;
};

}  // namespace folder
