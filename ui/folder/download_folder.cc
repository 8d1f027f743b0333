/*
 * Keeps the main window's download folder text and the needsSpaceCheck_ flag. It proposes a
 * folder, restores or saves it through the DOWNLOAD/PATH entry of the settings file, and checks it
 * before a start. The space and writability checks run only while needsSpaceCheck_ is 1: loading
 * from the settings file clears it, and each refusal or confirmed folder change sets it again.
 * ConfirmFolderChange compares the current folder with the saved entry, so it must run before
 * SaveFolder overwrites that entry.
 */
#include "ui/folder/download_folder.h"

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "base/system/ini_file.h"
#include "base/util/delete_tree.h"
#include "ui/folder/folder_rules.h"
#include "ui/texts/bramble_texts.h"

namespace folder {
namespace {

// dl.ini: the folder of the last start.
constexpr char kSettingsSection[] = "DOWNLOAD";
constexpr char kSettingsPathKey[] = "PATH";

}  // namespace

CDownloadFolder::CDownloadFolder(IFolderHost& host, std::filesystem::path settingsFile,
                                 DiskProbe probe)
    : host_(host), settingsFile_(std::move(settingsFile)), probe_(std::move(probe)) {}

void CDownloadFolder::ChooseDefaultFolder() {
  // Worked: a 1000-byte torrent needs ceil(1000 * 1.2) = 1200 bytes free on the chosen drive.
  const std::uint64_t required = RequiredSpace(host_.TotalSize());
  std::string drive;
  if (std::optional<std::filesystem::path> found = FindDriveWithSpace(required, probe_)) {
    drive = ToText(*found);
  }
  folder_ = DefaultFolderOn(drive);
  if (host_.HasPathField()) host_.ShowPath(folder_);
}

bool CDownloadFolder::LoadSavedFolder() {
  std::optional<std::string> saved = ReadSavedFolder();
  if (!saved) {
    needsSpaceCheck_ = 1;
    return false;
  }
  folder_ = std::move(*saved);
  if (host_.HasPathField()) host_.ShowPath(folder_);
  needsSpaceCheck_ = 0;
  return true;
}

std::optional<std::string> CDownloadFolder::ReadSavedFolder() const {
  std::string saved =
      GetPrivateProfileString(kSettingsSection, kSettingsPathKey, "", settingsFile_);
  if (saved.empty()) return std::nullopt;
  return saved;
}

Outcome CDownloadFolder::SaveFolder() {
  // Replaced in one step, so a crash mid-write leaves the last folder readable.
  if (!WritePrivateProfileString(kSettingsSection, kSettingsPathKey, folder_, settingsFile_))
    return Outcome::Error("cannot write " + PathToUtf8(settingsFile_));
  return Outcome::Ok();
}

void CDownloadFolder::BrowseFolder() {
  std::optional<std::string> chosen = host_.PickFolder(texts::kFolderDialogTitle, folder_);
  // A cancelled dialog, or a layout without txtPath, leaves folder_ unchanged.
  if (!chosen || !host_.HasPathField()) return;
  folder_ = std::move(*chosen);
  host_.ShowPath(folder_);
}

void CDownloadFolder::Refuse(const char* text) {
  host_.ShowWarning(text, texts::kWarningCaption);
  needsSpaceCheck_ = 1;
}

bool CDownloadFolder::CheckDiskSpace() {
  if (needsSpaceCheck_ == 0) return true;
  const std::uint64_t required = RequiredSpace(host_.TotalSize());
  if (!HasFreeSpace(required, folder_, probe_)) {
    Refuse(texts::kNoSpaceText);
    return false;
  }
  if (!IsWritableFolder(folder_) || !FitsSettingsFile(folder_)) {
    Refuse(texts::kNotWritableText);
    return false;
  }
  needsSpaceCheck_ = 0;
  return true;
}

bool CDownloadFolder::ConfirmFolderChange() {
  const std::optional<std::string> saved = ReadSavedFolder();
  // With no saved folder, or the same folder, there is no old download to remove.
  if (!saved || *saved == folder_) return true;
  if (!host_.AskOkCancel(texts::kFolderChangedQuestion, texts::kDownloaderCaption)) return false;

  // The check is forced even if the folder was trusted from the settings file, because the folder
  // is about to change.
  needsSpaceCheck_ = 1;
  if (!CheckDiskSpace()) return false;

  const std::string name = host_.TorrentName();
  // Only the torrent's own folder inside the saved folder is deleted; an unusable name deletes
  // nothing.
  if (std::optional<std::filesystem::path> old = OldDownloadFolder(*saved, name)) {
    CLogFile::Instance().Write("Download folder changed, deleting %s\r\n",
                               PathToUtf8(*old).c_str());
    DeleteFolderTree(*old);
  } else {
    CLogFile::Instance().Write("Download folder changed, old download left in place\r\n");
  }
  host_.DeleteResumeData();
  // The start goes on either way: the next start asks again if dl.ini kept
  // the old folder.
  if (const Outcome saved = SaveFolder(); !saved)
    CLogFile::Instance().Write("%s\r\n", saved.message().c_str());
  return true;
}

}  // namespace folder
