// The main window's real folder host on the X display: the folder chooser,
// the txtPath field, the message boxes and the engine behind them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/sandbox.h"
#include "ui/dialogs/tests/dialog_driver.h"
#include "ui/dialogs/tests/engine_fixture.h"
#include "ui/folder/download_folder.h"
#include "ui/folder/folder_rules.h"
#include "ui/folder/window_folder_host.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/tests/gui_support.h"

namespace {

namespace fs = std::filesystem;
using dialogs_test::Later;
using folder::CWindowFolderHost;
using folder::ToText;
using guitest::LayoutWindow;

constexpr char kChooserTitle[] = "请选择要存储的目录";

class FolderGuiTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    sandbox_ = testing_support::MakeTempFolder("folder-gui");
    ASSERT_TRUE(owner_.Create(nullptr, "DownLoader"));
    guitest::ShowAt(owner_, "DownLoader", 40, 30);
  }
  void TearDown() override {
    toolkit::SetMessageBoxHook(nullptr);
    testing_support::RemoveTree(sandbox_);
    GuiTest::TearDown();
  }

  // Types a path into the chooser's location field and accepts it, as a user
  // who knows where the folder is does.
  static void TypeIntoChooser(const fs::path& folder) {
    const std::string script = std::string("(xdotool search --sync --name '^") + kChooserTitle +
                               "$' windowfocus --sync %1 key ctrl+l; xdotool type --delay 20 '" +
                               folder.string() + "'; sleep 0.3; xdotool key Return)";
    std::system((script + " >/dev/null 2>&1 &").c_str());
  }

  fs::path sandbox_;
  LayoutWindow owner_{"downloader.xml"};
};

TEST_F(FolderGuiTest, BrowsingPutsTheChosenFolderIntoTxtPath) {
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

TEST_F(FolderGuiTest, CancellingTheChooserKeepsTheFolder) {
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

TEST_F(FolderGuiTest, BoxesAreOwnedWarningsWithTheirTexts) {
  std::vector<toolkit::MessageBoxRequest> seen;
  int answer = toolkit::kAnswerOk;
  toolkit::SetMessageBoxHook([&](const toolkit::MessageBoxRequest& r) -> std::optional<int> {
    seen.push_back(r);
    return answer;
  });
  CWindowFolderHost host(owner_, nullptr);
  host.ShowWarning("您所选择的磁盘空间不足.", "警告");
  EXPECT_TRUE(host.AskOkCancel("问题", "游戏下载器"));
  answer = toolkit::kAnswerCancel;
  EXPECT_FALSE(host.AskOkCancel("问题", "游戏下载器"));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].text, "您所选择的磁盘空间不足.");
  EXPECT_EQ(seen[0].caption, "警告");
  EXPECT_EQ(seen[0].icon, toolkit::MessageIcon::kWarning);
  EXPECT_EQ(seen[0].buttons, toolkit::MessageButtons::kOk);
  EXPECT_TRUE(seen[0].owned);
  EXPECT_EQ(seen[1].caption, "游戏下载器");
  EXPECT_EQ(seen[1].icon, toolkit::MessageIcon::kWarning);
  EXPECT_EQ(seen[1].buttons, toolkit::MessageButtons::kOkCancel);
}

TEST_F(FolderGuiTest, PathFieldIsTheLayoutsTxtPath) {
  CWindowFolderHost host(owner_, nullptr);
  EXPECT_TRUE(host.HasPathField());
  host.ShowPath("/data/游戏");
  EXPECT_EQ(owner_.FindControl<toolkit::Edit>(downloader_ids::kTxtPath)->Text(), "/data/游戏");

  LayoutWindow settings("settings.xml");  // a layout without txtPath
  ASSERT_TRUE(settings.Create(nullptr, "x"));
  CWindowFolderHost other(settings, nullptr);
  EXPECT_FALSE(other.HasPathField());
  other.ShowPath("/ignored");  // skipped, no crash
}

class FolderEngineTest : public dialogs_test::EngineTest {};

TEST_F(FolderEngineTest, EngineQuestionsReachTheTorrent) {
  guitest::LayoutWindow window("downloader.xml");  // not shown: no display needed
  CWindowFolderHost host(window, engine_.get());
  EXPECT_EQ(host.TotalSize(), 40000);
  EXPECT_EQ(host.TorrentName(), "Demo");
  CWindowFolderHost none(window, nullptr);
  EXPECT_EQ(none.TotalSize(), 0);
  EXPECT_EQ(none.TorrentName(), "");
  none.DeleteResumeData();  // nothing to do, no crash
}

}  // namespace
