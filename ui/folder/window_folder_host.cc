#include "ui/folder/window_folder_host.h"

#include <iterator>

#include "engine/bt.h"
#include "ui/folder/folder_dialog.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/toolkit/message_box.h"

namespace folder {

CWindowFolderHost::CWindowFolderHost(toolkit::SkinWindow& window, CBT* engine)
    : window_(window), engine_(engine) {}

std::int64_t CWindowFolderHost::TotalSize() {
  return engine_ ? engine_->GetTotalSize() : 0;
}

std::wstring CWindowFolderHost::TorrentName() {
  wchar_t name[260] = {};
  if (!engine_ || engine_->GetTorrentName(name, static_cast<int>(std::size(name))) <= 0) return {};
  return name;
}

void CWindowFolderHost::DeleteResumeData() {
  if (engine_) engine_->DeleteResumeData();
}

bool CWindowFolderHost::HasPathField() {
  return window_.HasControl(downloader_ids::kTxtPath);
}

void CWindowFolderHost::ShowPath(std::wstring_view folder) {
  if (HasPathField()) window_.FindControl(downloader_ids::kTxtPath)->SetText(folder);
}

std::optional<std::wstring> CWindowFolderHost::PickFolder(std::wstring_view title,
                                                          std::wstring_view current) {
  return ChooseFolder(&window_, title, current);
}

void CWindowFolderHost::ShowWarning(std::wstring_view text, std::wstring_view caption) {
  toolkit::MessageBox(&window_, text, caption, toolkit::MessageIcon::kWarning,
                      toolkit::MessageButtons::kOk);
}

bool CWindowFolderHost::AskOkCancel(std::wstring_view text, std::wstring_view caption) {
  return toolkit::MessageBox(&window_, text, caption, toolkit::MessageIcon::kWarning,
                             toolkit::MessageButtons::kOkCancel) == toolkit::kAnswerOk;
}

}  // namespace folder
