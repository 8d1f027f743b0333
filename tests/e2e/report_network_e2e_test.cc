// Usage reports on a network that does not work: name servers that never
// answer, and a statistics server that takes each request and never answers.
// The window must answer every click at once while reports wait, and the
// program must still end promptly. With a working server every report still
// arrives, in order.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tests/e2e/click_probe.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/silent_resolver.h"
#include "ui/skin/ids/downloader_ids.h"

namespace e2e {
namespace {

using testing_support::HttpRecorder;
using testing_support::SilentNameServers;
using testing_support::WaitFor;

constexpr char kStatsHost[] = "stats.kestrane.test";
// Slow enough that a whole percentage takes about half a second.
constexpr int kSeederLimit = 1024 * 1024;
constexpr auto kClickAnswer = 200ms;
// Far beyond kClickAnswer; past it a window is taken as not answering at all.
constexpr auto kNoAnswer = 5s;

// The report bodies in bramble's log, in the order they were raised.
std::vector<std::string> LoggedBodies(const std::string& log) {
  std::vector<std::string> bodies;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("] eventType=");
    if (at == std::string::npos) continue;
    std::string body = line.substr(at + 2);
    if (!body.empty() && body.back() == '\r') body.pop_back();
    bodies.push_back(body);
  }
  return bodies;
}

std::string EventOf(const std::string& body) {
  const auto start = body.find('=') + 1;
  return body.substr(start, body.find('&') - start);
}

class ReportNetworkTest : public DownloaderTest {
 protected:
  void SetUp() override {
    DownloaderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!BRAMBLE_STATS_BASE_FROM_ENV) GTEST_SKIP() << "built without BRAMBLE_STATS_BASE_FROM_ENV";
    if (!testing_support::CanFakeTheNameService()) GTEST_SKIP() << "needs root for port 53";
  }

  // bramble resolves names with these files and reports to kStatsHost at server's port.
  void UseNetwork(const SilentNameServers& names, const HttpRecorder& server) {
    install_->ClearBinds();
    install_->BindOver(names.ResolvConf(), "/etc/resolv.conf");
    install_->BindOver(names.Hosts(), "/etc/hosts");
    install_->SetEnv("BRAMBLE_STATS_BASE",
                     std::string("http://") + kStatsHost + ":" + std::to_string(server.Port()));
  }

  std::size_t LoggedProgress() const {
    std::size_t count = 0;
    for (const auto& body : LoggedBodies(install_->Log())) count += EventOf(body) == "progress";
    return count;
  }
};

TEST_F(ReportNetworkTest, TheWindowAnswersClicksWhileNoReportCanGoOut) {
  StartSwarm(kSeederLimit, /*webSeed=*/false);
  ClickProbe probe;
  ASSERT_TRUE(probe.Ready());
  const struct {
    const char* network;
    bool nameResolves;
  } cases[] = {
      {"three name servers that never answer", false},
      {"a statistics server that never answers", true},
  };
  int firstServer = 63;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.network);
    const auto folder = Sandbox() / ("net" + std::to_string(firstServer));
    SilentNameServers names(folder, firstServer, 3,
                            c.nameResolves ? std::string("127.0.0.1 ") + kStatsHost + "\n" : "");
    firstServer += 3;
    ASSERT_TRUE(names.Ready());
    HttpRecorder server;
    server.Hang();
    UseNetwork(names, server);

    const std::size_t progressBefore = LoggedProgress();
    const std::size_t bodiesBefore = LoggedBodies(install_->Log()).size();
    ASSERT_TRUE(install_->Start());
    auto window = FindWindow("DownLoader", 30s);
    ASSERT_TRUE(window) << install_->Log();

    // The start button: the download page comes, and "begin" (or "continue")
    // waits to go out. Then, right after each of the next new whole
    // percentages is reported, while its report waits: a click on the minimise
    // button, taken back before the release (pausing would stall the
    // download: the engine waits a minute before it calls a dropped peer again).
    ASSERT_TRUE(Click(downloader_ids::kBtnStart));
    std::chrono::milliseconds slowest{0};
    for (int round = 0; round < 7; ++round) {
      if (round > 0) {
        ASSERT_TRUE(WaitFor([&] { return LoggedProgress() >= progressBefore + round; }, 60s))
            << install_->Log();
      }
      const auto answer = probe.PressTime(*window, install_->Skin(), "downloader.xml",
                                          downloader_ids::kBtnMin, kNoAnswer);
      ASSERT_TRUE(answer) << "no answer within " << kNoAnswer.count() << " s, round " << round;
      EXPECT_LE(*answer, kClickAnswer) << "round " << round;
      slowest = std::max(slowest, *answer);
    }
    std::printf("%s: slowest answer to a click %lld ms\n", c.network,
                static_cast<long long>(slowest.count()));
    const auto bodies = LoggedBodies(install_->Log());
    EXPECT_TRUE(std::any_of(bodies.begin() + static_cast<long>(bodiesBefore), bodies.end(),
                            [](const std::string& body) {
                              return EventOf(body) == "begin" || EventOf(body) == "continue";
                            }));

    // Ending waits for the engine, then gives the waiting reports a short while.
    const auto asked = std::chrono::steady_clock::now();
    install_->Signal(SIGTERM);
    EXPECT_EQ(install_->WaitForExit(60s), 0) << install_->Log();
    EXPECT_LE(std::chrono::steady_clock::now() - asked, 20s);
    const std::string log = install_->Log();
    EXPECT_NE(log.find("not sent, dropped at exit"), std::string::npos) << log;
    EXPECT_EQ(EventOf(LoggedBodies(log).back()), "close");
  }
}

TEST_F(ReportNetworkTest, ThroughANamedHostEveryReportArrivesInOrder) {
  StartSwarm(kSeederLimit, /*webSeed=*/false);
  SilentNameServers names(Sandbox() / "net", 73, 3, std::string("127.0.0.1 ") + kStatsHost + "\n");
  ASSERT_TRUE(names.Ready());
  HttpRecorder server;
  server.AnswerWith(200);
  UseNetwork(names, server);

  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(FindWindow("DownLoader", 30s)) << install_->Log();
  ASSERT_TRUE(server.WaitForRequests(1, 20s)) << install_->Log();
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitFor([&] { return LoggedProgress() >= 5; }, 90s)) << install_->Log();
  install_->Signal(SIGTERM);
  ASSERT_EQ(install_->WaitForExit(60s), 0) << install_->Log();

  // Every report the program raised reached the server, body for body, in order.
  const std::vector<std::string> logged = LoggedBodies(install_->Log());
  ASSERT_TRUE(server.WaitForRequests(logged.size(), 10s));
  std::vector<std::string> received;
  for (const auto& request : server.Requests()) {
    EXPECT_EQ(request.path, "/client/downloader");
    received.push_back(request.body);
  }
  EXPECT_EQ(received, logged);
  ASSERT_GE(received.size(), 4u);
  EXPECT_EQ(EventOf(received.front()), "open");
  EXPECT_EQ(EventOf(received[1]), "begin");
  EXPECT_EQ(EventOf(received.back()), "close");
  EXPECT_TRUE(AllReports().empty()) << "nothing goes to the build's own address";
}

}  // namespace
}  // namespace e2e
