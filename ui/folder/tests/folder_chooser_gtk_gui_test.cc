// The GTK folder chooser opened by the folder host, driven by xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/dialogs/tests/dialog_driver.h"
#include "ui/folder/download_folder.h"
#include "ui/folder/folder_rules.h"
#include "ui/folder/tests/folder_gui_fixture.h"
#include "ui/folder/window_folder_host.h"
#include "ui/skin/ids/downloader_ids.h"

namespace {

namespace fs = std::filesystem;
using dialogs_test::Later;
using folder::CWindowFolderHost;
using folder::ToText;
using folder_test::kChooserTitle;

class FolderChooserGtkGuiTest : public folder_test::FolderGuiTest {
 protected:
  // Types a path into the chooser's location field and accepts it, as a user
  // who knows where the folder is does.
  static void TypeIntoChooser(const fs::path& folder) {
    const std::string script = std::string("(xdotool search --sync --name '^") + kChooserTitle +
                               "$' windowfocus --sync %1 key ctrl+l; xdotool type --delay 20 '" +
                               folder.string() + "'; sleep 0.3; xdotool key Return)";
    guitest::RunTool(script + " >/dev/null 2>&1", false);
  }
};

TEST_F(FolderChooserGtkGuiTest, BrowsingPutsTheChosenFolderIntoTxtPath) {
  const fs::path picked = sandbox_ / "Games";
  fs::create_directories(picked);
  CWindowFolderHost host(owner_, nullptr);
  folder::CDownloadFolder downloadFolder(host, sandbox_ / "dl.ini");
  downloadFolder.SetFolder(ToText(sandbox_ / "missing" / "GameDownload"));

  bool ownerDisabled = false;
  Later([&] {
    ownerDisabled = !owner_.IsWindowEnabled();
    TypeIntoChooser(picked);
  });
  downloadFolder.BrowseFolder();
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(owner_.IsWindowEnabled());
  EXPECT_EQ(downloadFolder.Folder(), ToText(picked));
  EXPECT_EQ(owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->Text(), ToText(picked));
  EXPECT_EQ(downloadFolder.NeedsSpaceCheck(), 1);
}

TEST_F(FolderChooserGtkGuiTest, CancellingTheChooserKeepsTheFolder) {
  CWindowFolderHost host(owner_, nullptr);
  folder::CDownloadFolder downloadFolder(host, sandbox_ / "dl.ini");
  downloadFolder.SetFolder("/before");
  owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->SetText("/before");
  // Escape until the chooser is gone: on a busy machine a key sent before the
  // chooser has the focus is lost, and the chooser would wait for ever.
  Later([] {
    const std::string find = std::string("xdotool search --name '^") + kChooserTitle + "$'";
    std::system(("(i=0; while [ $i -lt 120 ]; do i=$((i+1)); if " + find +
                 " >/dev/null 2>&1; then seen=1; timeout 5 " + find +
                 " windowfocus --sync %1 key Escape >/dev/null 2>&1; elif [ -n \"$seen\" ]; "
                 "then break; fi; sleep 0.5; done) &")
                    .c_str());
  });
  downloadFolder.BrowseFolder();
  EXPECT_EQ(downloadFolder.Folder(), "/before");
  EXPECT_EQ(owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->Text(), "/before");
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

}  // namespace
