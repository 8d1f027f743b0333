/*
 * The main window's side of the folder logic. Torrent questions go to the engine when there is one
 * and return empty answers without it. The path text goes to the layout's txtPath edit when the
 * layout has one. Questions and warnings become warning message boxes owned by the window.
 */
#include "ui/folder/window_folder_host.h"

#include "engine/bt.h"
#include "ui/folder/folder_dialog.h"
#include "ui/skin/ids/downloader_ids.h"

// On Windows the torrent library's headers bring in windows.h, whose
// MessageBox macro would rename the toolkit's function.
#undef MessageBox
#include "ui/toolkit/message_box.h"

namespace folder {

// Only references are kept; both the window and the engine must outlive the host.
CWindowFolderHost::CWindowFolderHost(toolkit::SkinWindow& window, CBT* engine)
    : window_(window), engine_(engine) {}

// Without an engine the size is 0.
std::int64_t CWindowFolderHost::TotalSize() {
  return engine_ ? engine_->GetTotalSize() : 0;
}

std::string CWindowFolderHost::TorrentName() {
  if (!engine_) return {};
  return engine_->GetTorrentName();
}

void CWindowFolderHost::DeleteResumeData() {
  if (engine_) engine_->DeleteResumeData();
}

bool CWindowFolderHost::HasPathField() {
  return window_.HasControl(downloader_ids::kTxtPath);
}

// A layout without txtPath makes this a no-op rather than a failed lookup.
void CWindowFolderHost::ShowPath(std::string_view folder) {
  if (HasPathField()) {
    window_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->SetText(std::string(folder));
  }
}

// The chooser is parented to the window. No value means no folder was picked.
std::optional<std::string> CWindowFolderHost::PickFolder(std::string_view title,
                                                         std::string_view current) {
  return ChooseFolder(&window_, title, current);
}

void CWindowFolderHost::ShowWarning(std::string_view text, std::string_view caption) {
  toolkit::MessageBox(&window_, text, caption, toolkit::MessageIcon::kWarning,
                      toolkit::MessageButtons::kOk);
}

// Only an OK answer counts as yes, so a cancelled or otherwise dismissed box gives false.
bool CWindowFolderHost::AskOkCancel(std::string_view text, std::string_view caption) {
  return toolkit::MessageBox(&window_, text, caption, toolkit::MessageIcon::kWarning,
                             toolkit::MessageButtons::kOkCancel) == toolkit::kAnswerOk;
}

}  // namespace folder
