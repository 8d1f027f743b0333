#include "ui/main/status_text.h"

#include <gtest/gtest.h>

#include "base/util/tests/comma_decimal_locale.h"
#include "ui/main/progress_tracker.h"

namespace {

TEST(StatusText, DownloadingLineAndProgressText) {
  StatusFigures f;
  f.state = TorrentState::kDownloading;
  f.progressPpm = 372500;
  f.totalDone = 1288490189;         // 1.20 G
  f.downloadPayloadRate = 1572864;  // 1.50 M
  f.numSeeds = 3;
  f.numPeers = 12;
  f.numConnections = 15;
  const std::int64_t total = 1288490189 + 1572864LL * 125;  // 125 s left
  const StatusView view = ComposeStatus(f, total, false);
  EXPECT_TRUE(view.reportsProgress);
  EXPECT_EQ(view.partsDone, 372500u);
  EXPECT_EQ(view.statusLine, "正在下载 1.50 MB/s ,剩余:02分05秒 ,种子:3 ,用户:12 ,连接:15");
  EXPECT_EQ(view.progressText, "37.25% (1.20 GB/1.38 GB)");
}

TEST(StatusText, NumbersKeepThePointUnderACommaLocale) {
  testing_support::CommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale can be made here";
  StatusFigures f;
  f.state = TorrentState::kDownloading;
  f.progressPpm = 372500;
  f.totalDone = 1288490189;
  f.downloadPayloadRate = 1572864;
  const StatusView view = ComposeStatus(f, 1288490189 + 1572864LL * 125, false);
  EXPECT_EQ(view.statusLine, "正在下载 1.50 MB/s ,剩余:02分05秒 ,种子:0 ,用户:0 ,连接:0");
  EXPECT_EQ(view.progressText, "37.25% (1.20 GB/1.38 GB)");
}

TEST(StatusText, PausedAndZeroRateAndOtherStates) {
  StatusFigures f;
  f.state = TorrentState::kDownloading;
  f.downloadPayloadRate = 5000;
  EXPECT_EQ(ComposeStatus(f, 100, true).statusLine,
            "正在下载 0.00 B/s ,剩余:n/a ,种子:0 ,用户:0 ,连接:0");
  f.downloadPayloadRate = 0;
  EXPECT_EQ(ComposeStatus(f, 100, false).statusLine,
            "正在下载 0.00 B/s ,剩余:正在计算 ,种子:0 ,用户:0 ,连接:0");
  struct Row {
    int state;  // as the library numbers them
    const char* name;
  } rows[] = {{1, "验证内容"}, {2, "下载种子"}, {4, "完成下载"}, {5, "种子模式"},
              {6, "分配空间"}, {7, "检测恢复"}, {0, "<>"},       {8, "<>"}};
  for (const auto& row : rows) {
    f.state = static_cast<TorrentState>(row.state);
    const StatusView view = ComposeStatus(f, 100, false);
    EXPECT_EQ(view.statusLine.substr(0, view.statusLine.find(' ')), row.name);
    EXPECT_FALSE(view.reportsProgress) << "state " << row.state;
  }
}

TEST(StatusText, AFullDiskSaysSoWithTheRoomStillNeeded) {
  StatusFigures f;
  f.state = TorrentState::kDownloading;
  f.progressPpm = 500000;
  f.totalDone = 1572864;
  struct Row {
    std::int64_t roomNeeded;
    bool noFreeFiles;
    bool quotaFull;
    const char* line;
  } rows[] = {
      {1572864, false, false, "磁盘空间不足，下载已暂停，还需 1.50 MB 空间；腾出空间后将自动继续"},
      {3LL << 30, false, false,
       "磁盘空间不足，下载已暂停，还需 3.00 GB 空间；腾出空间后将自动继续"},
      {0, true, false,
       "磁盘无法再创建文件（文件数已达上限），下载已暂停；删除一些文件后将自动继续"},
      {0, false, true, "磁盘配额已满，下载已暂停；腾出空间后将自动重试"},
      {0, false, false, "正在下载 0.00 B/s ,剩余:n/a ,种子:0 ,用户:0 ,连接:0"},
  };
  for (const Row& row : rows) {
    f.roomNeeded = row.roomNeeded;
    f.noFreeFiles = row.noFreeFiles;
    f.quotaFull = row.quotaFull;
    const StatusView view = ComposeStatus(f, 3 * 1024 * 1024, true);
    EXPECT_EQ(view.statusLine, row.line);
    // The bar and its text still show what is done.
    EXPECT_EQ(view.progressText, "50.00% (1.50 MB/3.00 MB)");
    EXPECT_EQ(view.partsDone, 500000u);
  }
}

TEST(ProgressTracker, ReportsEachChangeOfTheWholePercentWhileDownloading) {
  ProgressTracker tracker;
  // Resuming at 37 %: the first downloading update reports 37 at once.
  auto step = tracker.Update(375000, 1000000, true);
  EXPECT_EQ(step.barValue, 37);
  EXPECT_EQ(step.reportNow, 37);
  EXPECT_FALSE(tracker.Update(379999, 1000000, true).reportNow.has_value());
  EXPECT_EQ(tracker.Update(380000, 1000000, true).reportNow, 38);
  // Checking files moves the bar without reports.
  step = tracker.Update(900000, 1000000, false);
  EXPECT_EQ(step.barValue, 90);
  EXPECT_FALSE(step.reportNow.has_value());
  // A percentage that goes down is reported too.
  EXPECT_EQ(tracker.Update(360000, 1000000, true).reportNow, 36);
  EXPECT_EQ(tracker.LastReported(), 36);
  EXPECT_EQ(tracker.Update(0, 0, true).barValue, 0);
}

}  // namespace
