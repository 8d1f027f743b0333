// The desktop shortcut as a shell link, read back through the shell's own
// IShellLinkW::Load: target, working folder, no arguments, description, icon.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <string>
#include <thread>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "base/desktop/com_scope_win32.h"
#include "base/util/shortcut.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr char kComment[] = "\xE5\x90\xAF\xE5\x8A\xA8\xE6\xB8\xB8\xE6\x88\x8F";  // 启动游戏

struct LinkRead {
  bool loaded = false;
  std::wstring target;
  std::wstring workingFolder;
  std::wstring arguments;
  std::wstring description;
  std::wstring icon;
  int iconIndex = -1;
};

LinkRead ReadLink(const fs::path& link) {
  LinkRead read;
  const desktop::ComScope com;
  IShellLinkW* shellLink = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink)))) {
    return read;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    read.loaded = SUCCEEDED(file->Load(link.c_str(), STGM_READ));
    wchar_t text[MAX_PATH] = {};
    // The target as the shell starts it: the item list. (GetPath answers
    // from the link's narrow copy under Wine, which loses Chinese names.)
    PIDLIST_ABSOLUTE item = nullptr;
    if (SUCCEEDED(shellLink->GetIDList(&item)) && item) {
      if (::SHGetPathFromIDListW(item, text)) read.target = text;
      ::CoTaskMemFree(item);
    }
    text[0] = L'\0';
    shellLink->GetWorkingDirectory(text, MAX_PATH);
    read.workingFolder = text;
    text[0] = L'\0';
    shellLink->GetArguments(text, MAX_PATH);
    read.arguments = text;
    text[0] = L'\0';
    shellLink->GetDescription(text, MAX_PATH);
    read.description = text;
    text[0] = L'\0';
    shellLink->GetIconLocation(text, MAX_PATH, &read.iconIndex);
    read.icon = text;
    file->Release();
  }
  shellLink->Release();
  return read;
}

class CreateShortcutWin32Test : public testing_support::SandboxTest {};

TEST_F(CreateShortcutWin32Test, TheLinkStartsTheLauncherInTheGameFolderOnAnyThread) {
  // The window thread has a single-threaded apartment, the torrent thread
  // none; a multithreaded one works as well.
  for (const DWORD apartment :
       {DWORD{COINIT_APARTMENTTHREADED}, DWORD{0}, DWORD{COINIT_MULTITHREADED}}) {
    SCOPED_TRACE(apartment);
    const fs::path game =
        Sandbox() / PathFromUtf8("Game \xE4\xB8\xAD\xE6\x96\x87 " + std::to_string(apartment));
    const fs::path target = game / "GameLauncher.exe";
    WriteFileBytes(target, "MZ");
    const fs::path link = Sandbox() / PathFromUtf8("\xE5\x87\xAF\xE6\x96\xAF.lnk");
    bool created = false;
    std::thread thread([&] {
      if (apartment != 0) ::CoInitializeEx(nullptr, apartment);
      created = CreateShortcut(target, game, kComment, target, link);
      if (apartment != 0) ::CoUninitialize();
    });
    thread.join();
    ASSERT_TRUE(created);

    const LinkRead read = ReadLink(link);
    ASSERT_TRUE(read.loaded);
    EXPECT_EQ(read.target, target.native());
    EXPECT_EQ(read.workingFolder, game.native());
    EXPECT_EQ(read.arguments, L"");
    EXPECT_EQ(WideToUtf8(read.description), kComment);
    EXPECT_EQ(read.icon, target.native());
    EXPECT_EQ(read.iconIndex, 0);
  }
}

TEST_F(CreateShortcutWin32Test, ReplacesAnExistingLinkWhole) {
  const fs::path target = Sandbox() / "Game" / "GameLauncher.exe";
  WriteFileBytes(target, "MZ");
  const fs::path link = Sandbox() / "start.lnk";
  WriteFileBytes(link, std::string(4096, 'x'));
  ASSERT_TRUE(CreateShortcut(target, target.parent_path(), kComment, target, link));
  const std::string written = ReadFileBytes(link);
  ASSERT_GE(written.size(), 4u);
  EXPECT_EQ(written.substr(0, 4), std::string("\x4C\0\0\0", 4));  // a shell link's header size
  EXPECT_LT(written.size(), 4096u);
  EXPECT_EQ(ReadLink(link).target, target.native());
}

TEST_F(CreateShortcutWin32Test, FailsWithoutAFolderOrAFileName) {
  const fs::path target = Sandbox() / "GameLauncher.exe";
  WriteFileBytes(target, "MZ");
  EXPECT_FALSE(
      CreateShortcut(target, Sandbox(), kComment, target, Sandbox() / "missing" / "start.lnk"));
  EXPECT_FALSE(CreateShortcut(target, Sandbox(), kComment, target, Sandbox() / ""));
  EXPECT_FALSE(fs::exists(Sandbox() / "missing"));
}

TEST(DesktopEntryPathWin32Test, TheLinkIsTheDesktopItemItself) {
  for (const char* name : {"start.lnk", "\xE3\x80\x8A\xE5\x87\xAF\xE3\x80\x8B.lnk", "game"}) {
    const fs::path link = fs::path(L"C:\\Users\\p\\Desktop") / PathFromUtf8(name);
    EXPECT_EQ(DesktopEntryPath(link), link);
  }
}

}  // namespace
