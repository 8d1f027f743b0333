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
  std::wstring text;
  std::wstring caption;
};

class FakeFolderHost : public folder::IFolderHost {
 public:
  std::int64_t totalSize = 1000;
  std::wstring torrentName = L"DemoGame";
  std::filesystem::path resumeFile;  // deleted by DeleteResumeData
  int resumeDeletions = 0;

  bool hasPathField = true;
  std::vector<std::wstring> shownPaths;
  std::optional<std::wstring> folderChoice;  // the folder dialog's answer
  std::vector<std::wstring> dialogTitles;
  std::vector<std::wstring> dialogStarts;
  std::vector<ShownBox> warnings;
  std::vector<ShownBox> questions;
  bool answerOk = true;

  std::int64_t TotalSize() override { return totalSize; }
  std::wstring TorrentName() override { return torrentName; }
  void DeleteResumeData() override {
    ++resumeDeletions;
    if (!resumeFile.empty()) std::filesystem::remove(resumeFile);
  }
  bool HasPathField() override { return hasPathField; }
  void ShowPath(std::wstring_view folder) override { shownPaths.emplace_back(folder); }
  std::optional<std::wstring> PickFolder(std::wstring_view title,
                                         std::wstring_view current) override {
    dialogTitles.emplace_back(title);
    dialogStarts.emplace_back(current);
    return folderChoice;
  }
  void ShowWarning(std::wstring_view text, std::wstring_view caption) override {
    warnings.push_back({std::wstring(text), std::wstring(caption)});
  }
  bool AskOkCancel(std::wstring_view text, std::wstring_view caption) override {
    questions.push_back({std::wstring(text), std::wstring(caption)});
    return answerOk;
  }
};

}  // namespace folder_test
