// The main window's download folder: the folder the torrent's own top folder
// is created in. It is proposed on the first run, restored from dl.ini when
// the engine has resume data, changed only through the folder dialog, checked
// for room before a start, and saved to dl.ini after a start. Moving an
// existing download to another folder asks first and then removes the old
// download and its resume data, so the start begins from nothing.
//
// Runs on the window thread. The main window owns one, after its engine:
//
//   folder::CWindowFolderHost folderHost_{*this, engine_};
//   folder::CDownloadFolder folder_{folderHost_, GetModuleFolder() / "dl.ini"};
//
// and calls ChooseDefaultFolder / LoadSavedFolder from InitWindow, BrowseFolder
// from btnBrowse, and CheckDiskSpace, ConfirmFolderChange, SaveFolder from
// StartDownload.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/core/outcome.h"
#include "base/util/disk_space.h"
#include "ui/folder/folder_host.h"

namespace folder {

class CDownloadFolder {
 public:
  // settingsFile is dl.ini beside the executable; probe answers the disk
  // questions (the machine's own mounts unless a test plays others).
  CDownloadFolder(IFolderHost& host, std::filesystem::path settingsFile,
                  DiskProbe probe = SystemDiskProbe());

  // First run: "<drive with room>/GameDownload", shown in txtPath. The start
  // still checks the room.
  void ChooseDefaultFolder();
  // With resume data: the folder of the last start from dl.ini, shown in
  // txtPath and trusted without a space check. False, folder untouched and a
  // check required, when dl.ini holds none.
  [[nodiscard]] bool LoadSavedFolder();
  // The non-empty PATH of dl.ini, if any.
  std::optional<std::string> ReadSavedFolder() const;
  // Writes the folder to dl.ini; a failure names the file that could not be
  // written.
  Outcome SaveFolder();
  // The folder dialog; a chosen folder replaces ours when txtPath exists.
  void BrowseFolder();
  // Whether the start may go on in this folder: trusted, or with room on its
  // file system and writable by us. Otherwise warns and requires a new check.
  [[nodiscard]] bool CheckDiskSpace();
  // Before handing the folder to the engine: when it differs from the saved
  // one, asks, checks the new folder, deletes the old download and its resume
  // data and saves the new folder. False when the start must not go on.
  [[nodiscard]] bool ConfirmFolderChange();

  const std::string& Folder() const { return folder_; }
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  // 1 while the folder has not passed (or been spared) the space check.
  int NeedsSpaceCheck() const { return needsSpaceCheck_; }
  void SetNeedsSpaceCheck(int value) { needsSpaceCheck_ = value; }
  const std::filesystem::path& SettingsFile() const { return settingsFile_; }

 private:
  void Refuse(const char* text);

  IFolderHost& host_;
  std::filesystem::path settingsFile_;
  DiskProbe probe_;
  std::string folder_;
  int needsSpaceCheck_ = 1;
};

}  // namespace folder
