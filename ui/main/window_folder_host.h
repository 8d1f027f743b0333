// The download-folder logic's view of the main window: its engine, its txtPath
// field, the folder dialog and its message boxes.
#pragma once

#include "folder_host.h"

class CDlgDownloader;

class WindowFolderHost : public folder::IFolderHost {
 public:
  explicit WindowFolderHost(CDlgDownloader& window) : window_(window) {}

  std::int64_t TotalSize() override;
  std::wstring TorrentName() override;
  void DeleteResumeData() override;
  bool HasPathField() override;
  void ShowPath(std::wstring_view folder) override;
  std::optional<std::wstring> PickFolder(std::wstring_view title) override;
  void ShowWarning(std::wstring_view text, std::wstring_view caption) override;
  bool AskOkCancel(std::wstring_view text, std::wstring_view caption) override;

 private:
  CDlgDownloader& window_;
};
