#include "report/report_sender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "tests/support/sandbox.h"

namespace {

using namespace std::chrono_literals;
using testing_support::WaitFor;

// A post that records what it was given and can be held until released.
struct FakeServer {
  void Post(const QueuedReport& report) {
    const int inside = ++posting;
    maxInside = std::max(maxInside.load(), inside);
    std::unique_lock<std::mutex> guard(lock);
    started.push_back(report.body);
    opened.wait(guard, [&] { return !held; });
    --posting;
    ++finished;
  }
  void Hold() {
    std::lock_guard<std::mutex> guard(lock);
    held = true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> guard(lock);
      held = false;
    }
    opened.notify_all();
  }
  std::vector<std::string> Started() {
    std::lock_guard<std::mutex> guard(lock);
    return started;
  }

  std::mutex lock;
  std::condition_variable opened;
  bool held = false;
  std::vector<std::string> started;
  std::atomic<int> posting{0}, maxInside{0}, finished{0};
};

QueuedReport Report(int n) {
  return QueuedReport{"http://127.0.0.1:9/client/downloader", "n=" + std::to_string(n), {}};
}

TEST(ReportSenderTest, ReportsGoOutOneAtATimeInTheOrderTheyCame) {
  auto server = std::make_shared<FakeServer>();
  ReportSender sender([server](const QueuedReport& report) { server->Post(report); });
  std::vector<std::string> expected;
  for (int n = 0; n < 200; ++n) {
    sender.Push(Report(n));
    expected.push_back("n=" + std::to_string(n));
  }
  const auto result = sender.Stop(10s);
  EXPECT_EQ(result.dropped, 0u);
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(server->Started(), expected);
  EXPECT_EQ(server->maxInside, 1);
}

TEST(ReportSenderTest, AStuckReportHoldsStopOnlyForTheDrainTime) {
  auto server = std::make_shared<FakeServer>();
  server->Hold();
  auto sender = std::make_unique<ReportSender>(
      [server](const QueuedReport& report) { server->Post(report); });
  for (int n = 0; n < 3; ++n) sender->Push(Report(n));
  ASSERT_TRUE(WaitFor([&] { return !server->Started().empty(); }, 10s));

  const auto start = std::chrono::steady_clock::now();
  const auto result = sender->Stop(300ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(result.dropped, 3u);  // the stuck one counts: it may never arrive
  EXPECT_FALSE(result.ended);

  // Reports raised after the stop are dropped too, and the sender can go at once.
  sender->Push(Report(3));
  sender.reset();
  // The stuck post ends later on a thread that owns what it touches; nothing
  // queued before or after the stop follows it.
  server->Release();
  ASSERT_TRUE(WaitFor([&] { return server->finished == 1; }, 10s));
  EXPECT_FALSE(WaitFor([&] { return server->Started().size() > 1; }, 300ms));
}

TEST(ReportSenderTest, StopWithNothingQueuedEndsTheThreadAtOnce) {
  auto server = std::make_shared<FakeServer>();
  ReportSender sender([server](const QueuedReport& report) { server->Post(report); });
  const auto start = std::chrono::steady_clock::now();
  const auto result = sender.Stop(10s);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(result.dropped, 0u);
  EXPECT_TRUE(result.ended);
}

}  // namespace
