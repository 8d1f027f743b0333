// The shell's folder dialog opened by the folder host under Wine, found among
// this thread's windows and answered with its own buttons; and the call the
// dialog is opened with, through a stand-in for the player's choice (Wine's
// dialog answers from its tree: neither typing into its edit box nor
// selecting a folder by message makes it return that folder).
#include <gtest/gtest.h>
#include <windows.h>
// shlobj.h after the declarations of windows.h.
#include <shlobj.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "base/system/special_folders.h"
#include "ui/dialogs/tests/dialog_driver.h"
#include "ui/folder/download_folder.h"
#include "ui/folder/folder_dialog_win32.h"
#include "ui/folder/folder_rules.h"
#include "ui/folder/tests/folder_gui_fixture.h"
#include "ui/folder/window_folder_host.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/toolkit/skin_window_win32.h"

namespace {

namespace fs = std::filesystem;
using folder::CWindowFolderHost;
using folder::ToText;
using folder_test::kChooserTitle;

std::wstring ClassOf(HWND window) {
  std::array<wchar_t, 64> name{};
  ::GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return name.data();
}

// The chooser: a shown dialog of this thread owned by owner.
HWND FindChooser(HWND owner) {
  struct Search {
    HWND owner;
    HWND found;
  } search{owner, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (ClassOf(window) != L"#32770" || ::GetWindow(window, GW_OWNER) != s->owner ||
            !::IsWindowVisible(window)) {
          return TRUE;
        }
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct Child {
  std::wstring windowClass;
  std::string text;
  HWND window;
};

std::vector<Child> ChildrenOf(HWND dialog) {
  std::vector<Child> children;
  ::EnumChildWindows(
      dialog,
      [](HWND window, LPARAM data) -> BOOL {
        std::array<wchar_t, 512> text{};
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
        reinterpret_cast<std::vector<Child>*>(data)->push_back(
            {ClassOf(window), WideToUtf8(text.data()), window});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

bool ShowsText(const std::vector<Child>& children, const std::string& text) {
  for (const Child& child : children) {
    if (child.text == text) return true;
  }
  return false;
}

HWND EditOf(const std::vector<Child>& children) {
  for (const Child& child : children) {
    if (child.windowClass == L"Edit") return child.window;
  }
  return nullptr;
}

struct ChooserSeen {
  bool opened = false;
  bool prompt = false;   // the title above the folder tree
  bool editBox = false;  // BIF_EDITBOX
  bool ownerDisabled = false;
};

class FolderChooserWin32GuiTest : public folder_test::FolderGuiTest {
 protected:
  // Once the chooser is up: records what it shows, then answer(chooser) acts.
  void OnChooser(ChooserSeen* seen, std::function<void(HWND, HWND)> answer) {
    HWND owner = toolkit::NativeHandle(owner_);
    dialogs_test::When([owner] { return FindChooser(owner) != nullptr; },
                       [this, owner, seen, answer = std::move(answer)] {
                         HWND chooser = FindChooser(owner);
                         seen->opened = chooser != nullptr;
                         if (!chooser) return;
                         const std::vector<Child> children = ChildrenOf(chooser);
                         seen->prompt = ShowsText(children, kChooserTitle);
                         HWND edit = EditOf(children);
                         seen->editBox = edit != nullptr;
                         seen->ownerDisabled =
                             !::IsWindowEnabled(owner) && !owner_.IsWindowEnabled();
                         answer(chooser, edit);
                       });
  }
};

// Presses one of the chooser's buttons.
void Press(HWND chooser, int button) {
  ::PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(chooser, button)));
}

TEST_F(FolderChooserWin32GuiTest, OpensOverTheDesktopAndItsChoiceComesBackIntoTxtPath) {
  const std::optional<fs::path> desktop = DesktopFolder();
  ASSERT_TRUE(desktop);
  CWindowFolderHost host(owner_, nullptr);
  folder::CDownloadFolder downloadFolder(host, sandbox_ / "dl.ini");
  downloadFolder.SetFolder(ToText(sandbox_ / "missing" / "GameDownload"));

  ChooserSeen seen;
  OnChooser(&seen, [](HWND chooser, HWND) { Press(chooser, IDOK); });
  downloadFolder.BrowseFolder();
  EXPECT_TRUE(seen.opened);
  EXPECT_TRUE(seen.prompt);
  EXPECT_TRUE(seen.editBox);
  EXPECT_TRUE(seen.ownerDisabled);
  EXPECT_TRUE(owner_.IsWindowEnabled());
  EXPECT_TRUE(::IsWindowEnabled(toolkit::NativeHandle(owner_)));
  // Rooted at the desktop, with nothing else selected: the desktop itself.
  EXPECT_EQ(downloadFolder.Folder(), PathToUtf8(*desktop));
  EXPECT_EQ(owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->Text(),
            PathToUtf8(*desktop));
  EXPECT_EQ(downloadFolder.NeedsSpaceCheck(), 1);
}

TEST_F(FolderChooserWin32GuiTest, CancellingTheChooserKeepsTheFolder) {
  CWindowFolderHost host(owner_, nullptr);
  folder::CDownloadFolder downloadFolder(host, sandbox_ / "dl.ini");
  downloadFolder.SetFolder("D:\\before");
  owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->SetText("D:\\before");
  ChooserSeen seen;
  OnChooser(&seen, [](HWND chooser, HWND) { Press(chooser, IDCANCEL); });
  downloadFolder.BrowseFolder();
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(downloadFolder.Folder(), "D:\\before");
  EXPECT_EQ(owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->Text(), "D:\\before");
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

// What the stand-in saw of the call, and what it answers.
struct BrowseCall {
  int calls = 0;
  BROWSEINFOW info = {};
  std::wstring prompt;
  bool displayNameZeroed = false;
  bool ownerDisabled = false;
  fs::path answer;  // empty: the player cancels
};
BrowseCall g_browse;

PIDLIST_ABSOLUTE WINAPI StandInBrowse(LPBROWSEINFOW info) {
  ++g_browse.calls;
  g_browse.info = *info;
  g_browse.prompt = info->lpszTitle ? info->lpszTitle : L"";
  g_browse.displayNameZeroed = true;
  for (int i = 0; i < MAX_PATH; ++i) g_browse.displayNameZeroed &= info->pszDisplayName[i] == 0;
  g_browse.ownerDisabled = !::IsWindowEnabled(info->hwndOwner);
  if (g_browse.answer.empty()) return nullptr;
  // What the dialog does with the item: the display name into the buffer.
  PIDLIST_ABSOLUTE item = nullptr;
  if (FAILED(::SHParseDisplayName(g_browse.answer.c_str(), nullptr, &item, 0, nullptr)))
    return nullptr;
  const std::wstring name = g_browse.answer.filename().wstring();
  name.copy(info->pszDisplayName, MAX_PATH - 1);
  return item;
}

TEST_F(FolderChooserWin32GuiTest, TheShellIsAskedAsTheDownloaderAlwaysHasAsked) {
  const fs::path picked = sandbox_ / PathFromUtf8("游戏 下载");
  fs::create_directories(picked);
  const struct {
    const char* what;
    fs::path answer;
    std::optional<std::string> chosen;
  } cases[] = {
      {"a Chinese folder", picked, PathToUtf8(picked)},
      {"cancelled", fs::path(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_browse = BrowseCall{};
    g_browse.answer = c.answer;
    const std::optional<std::string> chosen =
        folder::ChooseFolderWith(&owner_, kChooserTitle, &StandInBrowse);
    EXPECT_EQ(chosen, c.chosen);
    ASSERT_EQ(g_browse.calls, 1);
    EXPECT_EQ(g_browse.info.hwndOwner, toolkit::NativeHandle(owner_));
    EXPECT_EQ(g_browse.info.pidlRoot, nullptr);  // the desktop
    EXPECT_EQ(g_browse.prompt, Utf8ToWide(kChooserTitle));
    EXPECT_EQ(g_browse.info.ulFlags, 0x50u);  // BIF_EDITBOX | BIF_NEWDIALOGSTYLE
    EXPECT_EQ(g_browse.info.lpfn, nullptr);
    EXPECT_TRUE(g_browse.displayNameZeroed);
    EXPECT_TRUE(g_browse.ownerDisabled);
    EXPECT_TRUE(owner_.IsWindowEnabled());
  }
}

}  // namespace
