// The shell's folder dialog opened by the folder host under Wine: found among
// this thread's windows, a path typed into its edit box with xdotool.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "ui/dialogs/tests/dialog_driver.h"
#include "ui/folder/download_folder.h"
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
                         seen->ownerDisabled = !::IsWindowEnabled(owner) &&
                                               !owner_.IsWindowEnabled();
                         answer(chooser, edit);
                       });
  }
};

TEST_F(FolderChooserWin32GuiTest, TypedFolderComesBackIntoTxtPath) {
  const fs::path picked = sandbox_ / "Games";
  fs::create_directories(picked);
  CWindowFolderHost host(owner_, nullptr);
  folder::CDownloadFolder downloadFolder(host, sandbox_ / "dl.ini");
  downloadFolder.SetFolder(ToText(sandbox_ / "missing" / "GameDownload"));

  ChooserSeen seen;
  OnChooser(&seen, [&picked](HWND chooser, HWND edit) {
    ::SetForegroundWindow(chooser);
    if (edit) ::SetFocus(edit);
    guitest::RunTool("xdotool type --delay 20 '" + PathToUtf8(picked) +
                         "'; sleep 0.5; xdotool key Return",
                     false);
  });
  downloadFolder.BrowseFolder();
  EXPECT_TRUE(seen.opened);
  EXPECT_TRUE(seen.prompt);
  EXPECT_TRUE(seen.editBox);
  EXPECT_TRUE(seen.ownerDisabled);
  EXPECT_TRUE(owner_.IsWindowEnabled());
  EXPECT_TRUE(::IsWindowEnabled(toolkit::NativeHandle(owner_)));
  EXPECT_EQ(fs::path(PathFromUtf8(downloadFolder.Folder())), picked);
  EXPECT_EQ(owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->Text(),
            downloadFolder.Folder());
  EXPECT_EQ(downloadFolder.NeedsSpaceCheck(), 1);
}

TEST_F(FolderChooserWin32GuiTest, CancellingTheChooserKeepsTheFolder) {
  CWindowFolderHost host(owner_, nullptr);
  folder::CDownloadFolder downloadFolder(host, sandbox_ / "dl.ini");
  downloadFolder.SetFolder("D:\\before");
  owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->SetText("D:\\before");
  ChooserSeen seen;
  OnChooser(&seen, [](HWND chooser, HWND) {
    ::SetForegroundWindow(chooser);
    guitest::RunTool("xdotool key Escape", false);
  });
  downloadFolder.BrowseFolder();
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(downloadFolder.Folder(), "D:\\before");
  EXPECT_EQ(owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->Text(), "D:\\before");
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

}  // namespace
