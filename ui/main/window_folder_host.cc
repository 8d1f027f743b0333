#include "window_folder_host.h"

#include <vector>

#include "control.h"
#include "downloader_window.h"
#include "folder_dialog.h"
#include "message_box.h"

std::int64_t WindowFolderHost::TotalSize() { return window_.Engine().GetTotalSize(); }

std::wstring WindowFolderHost::TorrentName() {
  std::vector<wchar_t> name(260, L'\0');
  window_.Engine().GetTorrentName(name.data(), static_cast<int>(name.size()));
  return std::wstring(name.data());
}

void WindowFolderHost::DeleteResumeData() { window_.Engine().DeleteResumeData(); }

bool WindowFolderHost::HasPathField() { return window_.FindControl("txtPath") != nullptr; }

void WindowFolderHost::ShowPath(std::wstring_view folder) {
  if (auto* path = window_.FindControl("txtPath")) path->SetText(folder);
}

std::optional<std::wstring> WindowFolderHost::PickFolder(std::wstring_view title) {
  return folder::ShowFolderDialog(&window_, title);
}

void WindowFolderHost::ShowWarning(std::wstring_view text, std::wstring_view caption) {
  toolkit::MessageBox(&window_, text, caption, toolkit::MessageIcon::kWarning);
}

bool WindowFolderHost::AskOkCancel(std::wstring_view text, std::wstring_view caption) {
  return toolkit::MessageBox(&window_, text, caption, toolkit::MessageIcon::kWarning,
                             toolkit::MessageButtons::kOkCancel) == toolkit::kAnswerOk;
}
