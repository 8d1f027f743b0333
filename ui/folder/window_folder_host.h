// The real IFolderHost of the main window: its engine, its txtPath field, its
// message boxes and the system folder dialog.
#pragma once

#include "ui/folder/folder_host.h"
#include "ui/toolkit/skin_window.h"

class CBT;

namespace folder {

class CWindowFolderHost : public IFolderHost {
 public:
  // Neither is owned; engine may be null (no torrent: size 0, no name).
  CWindowFolderHost(toolkit::SkinWindow& window, CBT* engine);

  std::int64_t TotalSize() override;
  std::string TorrentName() override;
  void DeleteResumeData() override;
  bool HasPathField() override;
  void ShowPath(std::string_view folder) override;
  std::optional<std::string> PickFolder(std::string_view title, std::string_view current) override;
  void ShowWarning(std::string_view text, std::string_view caption) override;
  bool AskOkCancel(std::string_view text, std::string_view caption) override;

 private:
  toolkit::SkinWindow& window_;
  CBT* engine_;
};

}  // namespace folder
