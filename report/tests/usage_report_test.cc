#include "report/usage_report.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <thread>

#include "base/core/build_settings.h"
#include "base/core/text.h"
#include "base/log/log_file.h"
#include "base/util/client_id.h"
#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HttpRecorder;
// The downloader's version as every report carries it.
const std::string kVersionText = build_settings::kVersion;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;
using testing_support::WriteFileBytes;

constexpr auto kDeadline = std::chrono::seconds(10);

std::vector<NetworkAdapter> WiredMachine() {
  return {{"lo", 1, AdapterType::kLoopback, {0, 0, 0, 0, 0, 0}},
          {"eth0", 2, AdapterType::kEthernet, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}}};
}

std::vector<NetworkAdapter> WirelessMachine() {
  return {{"lo", 1, AdapterType::kLoopback, {0, 0, 0, 0, 0, 0}},
          {"wlan0", 2, AdapterType::kWireless, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}}};
}

class UsageReportTest : public testing_support::SandboxTest {
 protected:
  // One server for the suite: starting it costs more than the reports do.
  static void SetUpTestSuite() { server_ = new HttpRecorder(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(server_->Start());
    server_->AnswerWith(200);
    server_->Clear();
    log_ = std::make_unique<CLogFile>(Sandbox() / "logs",
                                      [] { return LogTime{2026, 12, 15, 9, 0, 0, 0}; });
  }

  UsageReportOptions Options(std::vector<NetworkAdapter> (*machine)() = WiredMachine) {
    UsageReportOptions options;
    options.baseUrl = server_->BaseUrl();
    options.workingFolder = Sandbox();
    options.clientId = [machine] { return GetClientId(machine); };
    options.log = log_.get();
    return options;
  }

  void WriteUnion(const std::string& text) { WriteFileBytes(Sandbox() / "union.db", text); }

  // Lines of the log without their time prefix.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(log_->Path()));
    for (std::string line; std::getline(in, line);)
      lines.push_back(line.substr(line.find("] ") + 2));
    return lines;
  }

  static HttpRecorder* server_;
  std::unique_ptr<CLogFile> log_;
};

HttpRecorder* UsageReportTest::server_ = nullptr;

TEST_F(UsageReportTest, EveryEventPostsItsBodyToTheDownloaderPath) {
  WriteUnion("[UNION]\r\nID=17\r\nAPPID=10000001\r\n");
  const struct {
    const char* event;
    int progress;
  } events[] = {{"open", 0},     {"begin", 0},    {"continue", 0}, {"progress", 42},
                {"finish", 100}, {"launch", 100}, {"close", 57}};

  for (const auto& e : events) PostUsageEvent(e.event, e.progress, Options());

  ASSERT_TRUE(server_->WaitForRequests(std::size(events), kDeadline));
  const auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), std::size(events));
  const auto logged = LogLines();
  ASSERT_EQ(logged.size(), std::size(events));
  for (std::size_t i = 0; i < std::size(events); ++i) {
    const std::string body = std::string("eventType=") + events[i].event +
                             "&appid=10000001&cid=001A2B3C4D5E&unid=17&version=" + kVersionText +
                             "&progress=" + std::to_string(events[i].progress);
    SCOPED_TRACE(body);
    EXPECT_EQ(requests[i].method, "POST");
    EXPECT_EQ(requests[i].path, "/client/downloader");
    EXPECT_EQ(requests[i].content_type, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[i].body, body);
    EXPECT_EQ(logged[i], body + "\r");  // the line ends CR LF
  }
}

TEST_F(UsageReportTest, MissingUnionFileSendsZeros) {
  PostUsageEvent("open", 0, Options());
  ASSERT_TRUE(server_->WaitForRequests(1, kDeadline));
  EXPECT_EQ(
      server_->Requests().at(0).body,
      "eventType=open&appid=0&cid=001A2B3C4D5E&unid=0&version=" + kVersionText + "&progress=0");
}

TEST_F(UsageReportTest, MissingKeysSendZerosAndTheFileIsReadForEveryEvent) {
  WriteUnion("[UNION]\nID=5\n");
  PostUsageEvent("open", 0, Options());
  WriteUnion("[UNION]\nAPPID=77\n");
  PostUsageEvent("begin", 0, Options());
  ASSERT_TRUE(server_->WaitForRequests(2, kDeadline));
  const auto requests = server_->Requests();
  EXPECT_EQ(requests[0].body, "eventType=open&appid=0&cid=001A2B3C4D5E&unid=5&version=" +
                                  kVersionText + "&progress=0");
  EXPECT_EQ(requests[1].body, "eventType=begin&appid=77&cid=001A2B3C4D5E&unid=0&version=" +
                                  kVersionText + "&progress=0");
}

TEST_F(UsageReportTest, EmptyAppIdSendsAndLogsNothing) {
  WriteUnion("[UNION]\nID=17\nAPPID=\n");
  PostUsageEvent("open", 0, Options());
  // A report that does go out afterwards shows that nothing came before it.
  WriteUnion("[UNION]\nID=17\nAPPID=1\n");
  PostUsageEvent("close", 3, Options());
  ASSERT_TRUE(server_->WaitForRequests(1, kDeadline));
  const auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body.rfind("eventType=close&", 0), 0u);
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(UsageReportTest, NoWiredAdapterSendsAnEmptyClientId) {
  WriteUnion("[UNION]\nID=17\nAPPID=10000001\n");
  PostUsageEvent("progress", 1, Options(WirelessMachine));
  ASSERT_TRUE(server_->WaitForRequests(1, kDeadline));
  EXPECT_EQ(
      server_->Requests().at(0).body,
      "eventType=progress&appid=10000001&cid=&unid=17&version=" + kVersionText + "&progress=1");
}

TEST_F(UsageReportTest, ValuesAreFormEncodedAndCut) {
  // A stray '&' or '=' in the channel file cannot add a field; values keep at
  // most 31 bytes, as the fixed buffers they replace did.
  WriteUnion("[UNION]\nID=17&progress=100\nAPPID=" + std::string(40, '9') + "\n");
  PostUsageEvent("open", -1, Options());
  ASSERT_TRUE(server_->WaitForRequests(1, kDeadline));
  EXPECT_EQ(server_->Requests().at(0).body, "eventType=open&appid=" + std::string(31, '9') +
                                                "&cid=001A2B3C4D5E&unid=17%26progress%3D100"
                                                "&version=" +
                                                kVersionText + "&progress=-1");
}

TEST_F(UsageReportTest, ChineseChannelIdsGoOutAsTheirBytesCutOnACharacterBoundary) {
  // The test runs in the "C" locale, whose narrow text is UTF-8 here.
  std::string channel;
  for (int i = 0; i < 11; ++i) channel += "\xE6\xB8\xA0\xE9\x81\x93";  // 66 bytes
  WriteUnion("[UNION]\r\nID=" + channel + "\r\nAPPID=1\r\n");
  PostUsageEvent("open", 0, Options());
  ASSERT_TRUE(server_->WaitForRequests(1, kDeadline));
  std::string unid;
  for (int i = 0; i < 5; ++i) unid += "%E6%B8%A0%E9%81%93";  // 30 of the 31 bytes
  const std::string body = "eventType=open&appid=1&cid=001A2B3C4D5E&unid=" + unid +
                           "&version=" + kVersionText + "&progress=0";
  EXPECT_EQ(server_->Requests().at(0).body, body);
  EXPECT_EQ(LogLines(), std::vector<std::string>{body + "\r"});
}

// The same channel text goes out as the same bytes whichever encoding the
// publisher saved union.db in (GBK here: "渠道" and "礼包"), where the narrow
// encoding is UTF-8. Under a Windows code page the values go out in that code
// page, as the private-profile functions read them.
TEST_F(UsageReportTest, AGbkChannelFileSendsWhatTheUtf8OneSends) {
  if (std::string(AnsiCodeset()) != "UTF-8") GTEST_SKIP() << "narrow text is " << AnsiCodeset();
  WriteUnion("[UNION]\r\n#\xC7\xFE\xB5\xC0\r\nAPPID=1\r\nID=\xC7\xFE\xB5\xC0\xC0\xF1\xB0\xFC\r\n");
  PostUsageEvent("open", 0, Options());
  ASSERT_TRUE(server_->WaitForRequests(1, kDeadline));
  EXPECT_EQ(server_->Requests().at(0).body,
            "eventType=open&appid=1&cid=001A2B3C4D5E&unid=%E6%B8%A0%E9%81%93%E7%A4%BC%E5%8C%85"
            "&version=" +
                kVersionText + "&progress=0");
}

TEST(FormEncodeTest, KeepsOnlyUnreservedCharacters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"0123456789ABCDEFabcdef", "0123456789ABCDEFabcdef"},  // ids and digits unchanged
      {"1.0.1.0", "1.0.1.0"},
      {"-._~", "-._~"},
      {"a&b=c", "a%26b%3Dc"},
      {"a b+c", "a+b%2Bc"},
      {"中", "%E4%B8%AD"},
      {"%\r\n", "%25%0D%0A"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormEncode(c.in), c.out) << c.in;
}

// Runs a report on its own thread; true when it ended before the deadline.
bool ReportEndsWithin(std::chrono::seconds deadline, const UsageReportOptions& options,
                      HttpRecorder& server) {
  std::atomic<bool> done{false};
  std::thread reporter([&] {
    PostUsageEvent("progress", 5, options);
    done = true;
  });
  const bool ended = WaitFor([&] { return done.load(); }, deadline);
  if (!ended) server.GoDown();  // release the report so the thread can be joined
  reporter.join();
  return ended;
}

TEST_F(UsageReportTest, DownServerReturnsAtOnce) {
  WriteUnion("[UNION]\nID=17\nAPPID=1\n");
  server_->GoDown();
  EXPECT_TRUE(ReportEndsWithin(std::chrono::seconds(10), Options(), *server_));
  EXPECT_EQ(LogLines().size(), 1u);  // the body line is still written before sending
}

TEST_F(UsageReportTest, SilentServerCannotHoldTheReportBeyondItsLimit) {
  WriteUnion("[UNION]\nID=17\nAPPID=1\n");
  server_->Hang();
  const UsageReportOptions options = Options();
  ASSERT_EQ(options.limits.total, std::chrono::seconds(5));  // the limit programs get
  EXPECT_TRUE(ReportEndsWithin(std::chrono::seconds(20), options, *server_));
  EXPECT_TRUE(server_->WaitForRequests(1, kDeadline));  // it was sent, just never answered
}

// The window and the torrent thread raise reports; a server that holds every
// request must cost them nothing, and it still gets every report in order.
TEST_F(UsageReportTest, TheRaisingThreadNeverWaitsAndEveryReportArrivesInOrder) {
  WriteUnion("[UNION]\nID=17\nAPPID=1\n");
  server_->Hang();
  UsageReportOptions options = Options();
  options.limits = PostLimits{std::chrono::milliseconds(300), std::chrono::milliseconds(600)};
  const struct {
    const char* event;
    int progress;
  } events[] = {{"open", 0}, {"begin", 0}, {"progress", 1}, {"progress", 2}, {"close", 2}};
  for (const auto& e : events) {
    const auto start = std::chrono::steady_clock::now();
    PostUsageEvent(e.event, e.progress, options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << e.event;
  }
  ASSERT_TRUE(server_->WaitForRequests(std::size(events), std::chrono::seconds(20)));
  const auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), std::size(events));
  for (std::size_t i = 0; i < std::size(events); ++i) {
    EXPECT_EQ(requests[i].body, std::string("eventType=") + events[i].event +
                                    "&appid=1&cid=001A2B3C4D5E&unid=17&version=" + kVersionText +
                                    "&progress=" + std::to_string(events[i].progress));
  }
}

// At exit the waiting reports get a short while to go out; what cannot go
// out by then is dropped, and the log says so.
TEST_F(UsageReportTest, AtExitWaitingReportsGoOutOrAreDroppedWithALogLine) {
  WriteUnion("[UNION]\nID=17\nAPPID=1\n");
  const UsageReportOptions before = DefaultUsageReportOptions();
  SetDefaultUsageReportOptions(Options());
  const struct {
    const char* server;
    bool hangs;
  } cases[] = {{"answering", false}, {"silent", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server);
    server_->Clear();
    if (c.hangs)
      server_->Hang();
    else
      server_->AnswerWith(200);
    UsageReportOptions options = Options();
    options.limits = PostLimits{std::chrono::milliseconds(300), std::chrono::milliseconds(3000)};
    for (int percent = 1; percent <= 3; ++percent) PostUsageEvent("progress", percent, options);
    const std::size_t logged = LogLines().size();

    const auto start = std::chrono::steady_clock::now();
    const bool ended = StopUsageReports(std::chrono::milliseconds(500));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    const auto lines = LogLines();
    if (c.hangs) {
      EXPECT_FALSE(ended);  // a request is still out; the HTTP library must stay
      ASSERT_EQ(lines.size(), logged + 1);
      EXPECT_EQ(lines.back(), "usage reports: 3 not sent, dropped at exit\r");
    } else {
      EXPECT_TRUE(ended);
      EXPECT_EQ(server_->Requests().size(), 3u);  // all out before the stop returned
      EXPECT_EQ(lines.size(), logged);
    }
  }
  SetDefaultUsageReportOptions(before);
}

TEST(UsageReportDefaultsTest, ProgramsCanPointReportsElsewhere) {
  const UsageReportOptions before = DefaultUsageReportOptions();
  EXPECT_TRUE(before.baseUrl.empty());  // the build's statistics address
  EXPECT_TRUE(before.workingFolder.empty());

  HttpRecorder server;
  const fs::path folder = testing_support::MakeTempFolder("union");
  WriteFileBytes(folder / "union.db", "[UNION]\nID=3\nAPPID=4\n");
  UsageReportOptions options;
  options.baseUrl = server.BaseUrl();
  options.workingFolder = folder;
  options.clientId = [] { return std::string("ABCDEF012345"); };
  auto log = std::make_unique<CLogFile>(folder / "logs", &CLogFile::LocalNow);
  options.log = log.get();
  SetDefaultUsageReportOptions(options);
  PostUsageEvent("launch", 100);
  SetDefaultUsageReportOptions(before);

  ASSERT_TRUE(server.WaitForRequests(1, kDeadline));
  EXPECT_EQ(
      server.Requests().at(0).body,
      "eventType=launch&appid=4&cid=ABCDEF012345&unid=3&version=" + kVersionText + "&progress=100");
  testing_support::RemoveTree(folder);
}

}  // namespace
