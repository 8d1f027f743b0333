// Two file systems played by two sandbox folders for the download folder's
// logic, and a fake main window that records what the player would have seen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/log/log_file.h"
#include "base/system/ini_file.h"
#include "tests/support/sandbox.h"
#include "ui/folder/download_folder.h"
#include "ui/folder/folder_rules.h"
#include "ui/folder/tests/fake_folder_host.h"

namespace folder_test {

using folder::CDownloadFolder;
using folder::ToPath;
using folder::ToText;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr std::uint64_t kRoom = 1ULL << 40;

// Two file systems played by two sandbox folders: "home" (the first drive)
// and "data" (a further fixed drive), each with the free space a test sets.
class DownloadFolderTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    home_ = Sandbox() / "home";
    data_ = Sandbox() / "data";
    std::filesystem::create_directories(home_);
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(Sandbox() / "app");
    settingsFile_ = Sandbox() / "app" / "dl.ini";
    host_.resumeFile = Sandbox() / "app" / "0123abcd.cfg";
    WriteFileBytes(host_.resumeFile, "d8:file-format22:libtorrent resume filee");
    log_ = std::make_unique<CLogFile>(Sandbox() / "logs", CLogFile::LocalNow);
    free_[home_] = kRoom;
    free_[data_] = kRoom;
    folder_ = std::make_unique<CDownloadFolder>(host_, settingsFile_, Probe());
  }

  DiskProbe Probe() {
    DiskProbe probe;
    probe.drives = [this] {
      return std::vector<DriveRoot>{{home_, DriveKind::kFixed}, {data_, DriveKind::kFixed}};
    };
    probe.space = [this](const std::filesystem::path& path) -> std::optional<DiskSpace> {
      const std::string text = ToText(path.lexically_normal());
      for (const auto& [root, bytes] : free_) {
        if (text.rfind(ToText(root), 0) == 0) return DiskSpace{bytes, kRoom, bytes};
      }
      return std::nullopt;  // not one of our file systems
    };
    probe.log = log_.get();
    return probe;
  }

  void WriteSavedFolder(const std::filesystem::path& folder) {
    ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "PATH", ToText(folder), settingsFile_));
  }
  std::string SavedFolder() {
    return GetPrivateProfileString("DOWNLOAD", "PATH", "", settingsFile_);
  }

  // The folder steps of the start button, in the main window's order.
  bool Start() {
    return folder_->CheckDiskSpace() && folder_->ConfirmFolderChange() && folder_->SaveFolder();
  }

  // An earlier download of the torrent in folder, next to a stranger's file.
  std::filesystem::path PlantOldDownload(const std::filesystem::path& folder) {
    WriteFileBytes(folder / "DemoGame" / "game.bin", "old data");
    WriteFileBytes(folder / "DemoGame" / "sub" / "deep.txt", "more");
    std::filesystem::permissions(folder / "DemoGame" / "game.bin",
                                 std::filesystem::perms::owner_read);
    WriteFileBytes(folder / "notes.txt", "not ours");
    return folder / "DemoGame";
  }

  std::filesystem::path home_, data_, settingsFile_;
  std::map<std::filesystem::path, std::uint64_t> free_;
  std::unique_ptr<CLogFile> log_;
  FakeFolderHost host_;
  std::unique_ptr<CDownloadFolder> folder_;
};

}  // namespace folder_test
