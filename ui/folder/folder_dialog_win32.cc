// The shell's own folder dialog: SHBrowseForFolderW over the desktop's name
// space, with an edit box for a player who would rather type the path.
#include "ui/folder/folder_dialog_win32.h"

#include <array>

#include "base/core/text.h"
#include "base/desktop/com_scope_win32.h"
#include "ui/folder/folder_dialog.h"
#include "ui/toolkit/skin_window_win32.h"

namespace folder {

std::optional<std::string> ChooseFolderWith(toolkit::SkinWindow* owner, std::string_view title,
                                            BrowseForFolderCall browse) {
  // The new-style dialog is an OLE client and wants a single-threaded
  // apartment; the window thread has one already and keeps it.
  const desktop::ComScope com;
  HWND ownerWindow = owner ? toolkit::NativeHandle(*owner) : nullptr;
  const std::wstring prompt = Utf8ToWide(title);
  std::array<wchar_t, MAX_PATH> path{};

  BROWSEINFOW info = {};
  info.hwndOwner = ownerWindow;
  info.pidlRoot = nullptr;
  info.pszDisplayName = path.data();
  info.lpszTitle = prompt.c_str();
  info.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

  // The dialog disables its owner itself; the toolkit's view of the owner
  // follows, so the skinned controls do not react meanwhile.
  const bool ownerWasEnabled = owner && owner->IsWindowEnabled();
  if (ownerWasEnabled) owner->EnableWindow(false);
  PIDLIST_ABSOLUTE item = browse(&info);
  std::optional<std::string> chosen;
  if (item) {
    // A virtual folder (the network, the printers) has no path: an empty
    // choice, which the space check then refuses.
    path.fill(L'\0');
    chosen = ::SHGetPathFromIDListW(item, path.data()) ? WideToUtf8(path.data()) : std::string();
  }
  ::CoTaskMemFree(item);
  if (ownerWasEnabled && owner->IsWindow()) {
    owner->EnableWindow(true);
    ::SetForegroundWindow(ownerWindow);
  }
  return chosen;
}

// The dialog is rooted at the desktop and opens there: the start folder is
// not handed over, as that would take a callback.
std::optional<std::string> ChooseFolder(toolkit::SkinWindow* owner, std::string_view title,
                                        std::string_view /*start*/) {
  return ChooseFolderWith(owner, title, &::SHBrowseForFolderW);
}

}  // namespace folder
