#include "base/util/shortcut_gtk.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/util/shortcut.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;
using testing_support::WriteFileBytes;

std::string KeyOf(const fs::path& entry, const char* key) {
  GKeyFile* file = g_key_file_new();
  std::string value = "<missing>";
  if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
    if (gchar* text = g_key_file_get_string(file, "Desktop Entry", key, nullptr)) {
      value = text;
      g_free(text);
    }
  }
  g_key_file_free(file);
  return value;
}

class CreateShortcutTest : public testing_support::SandboxTest {};

TEST_F(CreateShortcutTest, LauncherStartsTheTargetInTheWorkingFolder) {
  // Characters that mean something to a shell or to the Exec key. ('%' is
  // left out: GLib looks the program up before it undoes the "%%" escape.)
  const fs::path game = Sandbox() / "Game Dir 中文 $HOME `x` \"q\" back\\slash";
  const fs::path target = game / "Game Launcher.exe";
  const fs::path report = Sandbox() / "launched.txt";
  WriteFileBytes(target,
                 "#!/bin/sh\nprintf '%s|%s' \"$(pwd)\" \"$#\" > '" + report.string() + "'\n");
  fs::permissions(target, fs::perms::owner_all);
  const fs::path desktop = Sandbox() / "Desktop";
  fs::create_directories(desktop);

  ASSERT_TRUE(CreateShortcut(target, game, "启动游戏", target, desktop / "start.lnk"));

  const fs::path entry = desktop / "start.desktop";
  ASSERT_TRUE(fs::exists(entry));
  EXPECT_FALSE(fs::exists(desktop / "start.lnk"));
  EXPECT_EQ(fs::status(entry).permissions() & fs::perms::all, fs::perms(0755));
  EXPECT_EQ(KeyOf(entry, "Type"), "Application");
  EXPECT_EQ(KeyOf(entry, "Name"), "start");
  EXPECT_EQ(KeyOf(entry, "Comment"), "启动游戏");
  EXPECT_EQ(KeyOf(entry, "Path"), game.string());
  EXPECT_EQ(KeyOf(entry, "Icon"), target.string());

  // Started the way a desktop starts it.
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
  ASSERT_NE(info, nullptr);
  GError* error = nullptr;
  EXPECT_TRUE(g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error))
      << (error ? error->message : "");
  if (error) g_error_free(error);
  g_object_unref(info);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(report) && fs::file_size(report) > 0; },
                      std::chrono::seconds(10)));
  EXPECT_EQ(ReadFileBytes(report), game.string() + "|0");  // no arguments
}

TEST_F(CreateShortcutTest, ReplacesAnExistingLauncherWhole) {
  const fs::path entry = Sandbox() / "start.desktop";
  WriteFileBytes(entry, std::string(4096, '#') + "\nExec=/old/program\n");
  fs::permissions(entry, fs::perms(0600));

  ASSERT_TRUE(CreateShortcut("/games/new/GameLauncher.exe", "/games/new", "启动游戏",
                             "/games/new/GameLauncher.exe", entry));
  EXPECT_EQ(KeyOf(entry, "Exec"), "\"/games/new/GameLauncher.exe\"");
  EXPECT_EQ(ReadFileBytes(entry).find("/old/program"), std::string::npos);
  EXPECT_EQ(fs::status(entry).permissions() & fs::perms::all, fs::perms(0755));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(Sandbox()), fs::directory_iterator()), 1);
}

TEST_F(CreateShortcutTest, FailsWithoutAFolderOrAFileName) {
  EXPECT_FALSE(CreateShortcut("/t", "/w", "d", "/i", Sandbox() / "no" / "x.lnk"));
  EXPECT_FALSE(CreateShortcut("/t", "/w", "d", "/i", Sandbox() / ""));  // a folder, no file
  EXPECT_FALSE(CreateShortcut("/t", "/w", "d", "/i", fs::path()));
  EXPECT_TRUE(fs::is_empty(Sandbox()));
}

TEST(DesktopEntryTextTest, QuotesAndEscapes) {
  EXPECT_EQ(DesktopEntryPath("/d/start.lnk"), fs::path("/d/start.desktop"));
  EXPECT_EQ(DesktopEntryPath("/d/启动"), fs::path("/d/启动.desktop"));
  EXPECT_EQ(QuoteExecArgument("/a b/c"), "\"/a b/c\"");
  EXPECT_EQ(QuoteExecArgument("$x`y`\"z\"\\w%u"), "\"\\$x\\`y\\`\\\"z\\\"\\\\w%%u\"");
  EXPECT_EQ(EscapeDesktopString(" lead\tab\\\nend\r"), "\\slead\\tab\\\\\\nend\\r");
}

}  // namespace
