#include "download_folder.h"

#include "delete_tree.h"
#include "folder_rules.h"
#include "folder_texts.h"
#include "ini_file.h"
#include "log_file.h"

namespace folder {

CDownloadFolder::CDownloadFolder(IFolderHost& host, std::filesystem::path settingsFile,
                                 DiskProbe probe)
    : host_(host), settingsFile_(std::move(settingsFile)), probe_(std::move(probe)) {}

void CDownloadFolder::ChooseDefaultFolder() {
  const std::uint64_t required = RequiredSpace(host_.TotalSize());
  std::wstring drive;
  if (std::optional<std::filesystem::path> found = FindDriveWithSpace(required, probe_)) {
    drive = ToText(*found);
  }
  folder_ = DefaultFolderOn(drive);
  if (host_.HasPathField()) host_.ShowPath(folder_);
}

bool CDownloadFolder::LoadSavedFolder() {
  std::optional<std::wstring> saved = ReadSavedFolder();
  if (!saved) {
    needsSpaceCheck_ = 1;
    return false;
  }
  folder_ = std::move(*saved);
  if (host_.HasPathField()) host_.ShowPath(folder_);
  needsSpaceCheck_ = 0;
  return true;
}

std::optional<std::wstring> CDownloadFolder::ReadSavedFolder() const {
  std::wstring saved =
      GetPrivateProfileString(kSettingsSection, kSettingsPathKey, L"", settingsFile_);
  if (saved.empty()) return std::nullopt;
  return saved;
}

Outcome CDownloadFolder::SaveFolder() {
  // dl.ini has no hidden attribute to set here; the write itself is atomic.
  if (!WritePrivateProfileString(kSettingsSection, kSettingsPathKey, folder_, settingsFile_))
    return Outcome::Error("cannot write " + settingsFile_.string());
  return Outcome::Ok();
}

void CDownloadFolder::BrowseFolder() {
  std::optional<std::wstring> chosen = host_.PickFolder(kFolderDialogTitle, folder_);
  if (!chosen || !host_.HasPathField()) return;
  folder_ = std::move(*chosen);
  host_.ShowPath(folder_);
}

void CDownloadFolder::Refuse(const wchar_t* text) {
  host_.ShowWarning(text, kWarningCaption);
  needsSpaceCheck_ = 1;
}

bool CDownloadFolder::CheckDiskSpace() {
  if (needsSpaceCheck_ == 0) return true;
  const std::uint64_t required = RequiredSpace(host_.TotalSize());
  if (!HasFreeSpace(required, folder_.c_str(), probe_)) {
    Refuse(kNoSpaceText);
    return false;
  }
  if (!IsWritableFolder(folder_) || !FitsSettingsFile(folder_)) {
    Refuse(kNotWritableText);
    return false;
  }
  needsSpaceCheck_ = 0;
  return true;
}

bool CDownloadFolder::ConfirmFolderChange() {
  const std::optional<std::wstring> saved = ReadSavedFolder();
  if (!saved || *saved == folder_) return true;
  if (!host_.AskOkCancel(kFolderChangedQuestion, kQuestionCaption)) return false;

  needsSpaceCheck_ = 1;
  if (!CheckDiskSpace()) return false;

  const std::wstring name = host_.TorrentName();
  if (std::optional<std::filesystem::path> old = OldDownloadFolder(*saved, name)) {
    CLogFile::Instance().Write("Download folder changed, deleting %s\r\n", old->c_str());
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
