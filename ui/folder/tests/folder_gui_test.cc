// The main window's real folder host on the X display: the txtPath field, the
// message boxes and the engine behind them (the chooser has a file per host).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/dialogs/tests/engine_fixture.h"
#include "ui/folder/tests/folder_gui_fixture.h"
#include "ui/folder/window_folder_host.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/tests/gui_support.h"

namespace {

using folder::CWindowFolderHost;
using folder_test::FolderGuiTest;
using guitest::LayoutWindow;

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
