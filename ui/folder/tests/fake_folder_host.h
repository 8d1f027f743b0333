// A main window and engine stand-in for the folder logic: records what the
// user would have seen and answers the boxes and the folder dialog as told.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/folder/folder_host.h"

namespace folder_test {

struct ShownBox {
  std::string text;
  std::string caption;
};

class FakeFolderHost : public folder::IFolderHost {
 public:
  std::int64_t totalSize = 1000;
  std::string torrentName = "DemoGame";
  std::filesystem::path resumeFile;  // deleted by DeleteResumeData
  int resumeDeletions = 0;

  bool hasPathField = true;
  std::vector<std::string> shownPaths;
  std::optional<std::string> folderChoice;  // the folder dialog's answer
  std::vector<std::string> dialogTitles;
  std::vector<std::string> dialogStarts;
  std::vector<ShownBox> warnings;
  std::vector<ShownBox> questions;
  bool answerOk = true;

  std::int64_t TotalSize() override { return totalSize; }
  std::string TorrentName() override { return torrentName; }
  void DeleteResumeData() override {
    ++resumeDeletions;
    if (!resumeFile.empty()) std::filesystem::remove(resumeFile);
  }
  bool HasPathField() override { return hasPathField; }
  void ShowPath(std::string_view folder) override { shownPaths.emplace_back(folder); }
  std::optional<std::string> PickFolder(std::string_view title, std::string_view current) override {
    dialogTitles.emplace_back(title);
    dialogStarts.emplace_back(current);
    return folderChoice;
  }
  void ShowWarning(std::string_view text, std::string_view caption) override {
    warnings.push_back({std::string(text), std::string(caption)});
  }
  bool AskOkCancel(std::string_view text, std::string_view caption) override {
    questions.push_back({std::string(text), std::string(caption)});
    return answerOk;
  }
};

}  // namespace folder_test
