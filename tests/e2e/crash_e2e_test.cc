// A crash of the real downloader reaches the publisher: the guard starts the
// sender, which pictures the window, unwinds the stacks and uploads the report.
#include <signal.h>

#include "base/archive/package_archive.h"
#include "base/core/build_settings.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// The crash upload address the test build was made with.
constexpr std::uint16_t kCrashPort = 18081;
constexpr char kCrashPath[] = "/index.php/crashReport/uploadExternal";

// Starts bramble so that it crashes the given way and the crash sender uploads
// the report without asking; true when it died of SIGSEGV.
bool RunCrashing(BrambleInstall& install, const char* kind) {
  install.SetEnv("BRAMBLE_CRASH", kind);
  install.SetEnv("CRASH_SENDER_ANSWER", "send");
  return install.Start() && install.WaitForExit(90s) == 128 + SIGSEGV;
}

// The report ZIP sent as the upload's "crashrpt" part.
std::unique_ptr<PackageArchive> ReportArchive(const testing_support::HttpPart& zip) {
  auto opened = PackageArchive::OpenMemory(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(zip.body.data()), zip.body.size()));
  return opened ? std::move(*opened) : nullptr;
}

TEST_F(DownloaderTest, ACrashIsReportedWithItsStackAndUploaded) {
  if (!BRAMBLE_CRASH_ON_REQUEST) GTEST_SKIP() << "built without BRAMBLE_CRASH_ON_REQUEST";
  testing_support::HttpRecorder::Options options;
  options.port = kCrashPort;
  testing_support::HttpRecorder crashSink(options);
  ASSERT_TRUE(crashSink.IsUp());
  crashSink.ReceiveCrashReports();
  EXPECT_TRUE(RunCrashing(*install_, "segv"));
  ASSERT_TRUE(crashSink.WaitForRequests(1, 60s));

  const auto request = crashSink.Requests().front();
  EXPECT_EQ(request.verdict, "200 Success");
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, kCrashPath);
  ASSERT_NE(request.Part("appname"), nullptr);
  EXPECT_EQ(request.Part("appname")->body, "downloader");
  const testing_support::HttpPart* zip = request.Part("crashrpt");
  ASSERT_NE(zip, nullptr);
  auto archive = ReportArchive(*zip);
  ASSERT_TRUE(archive);
  const auto report = archive->ReadEntry("report.txt");
  ASSERT_TRUE(report);
  EXPECT_NE(report->find(std::string("Application: downloader\nVersion: ") +
                         build_settings::kVersion + "\n"),
            std::string::npos);
  EXPECT_NE(report->find("DeliberateCrashDereferenceNull"), std::string::npos) << *report;
  const auto screenshot = archive->ReadEntry("screenshot.jpg");
  ASSERT_TRUE(screenshot);
  EXPECT_EQ(screenshot->substr(0, 2), "\xFF\xD8");
  const auto log = archive->ReadEntry("log.txt");
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("Program Start"), std::string::npos);
}

// The torrent thread has a signal stack of its own: overflowing its stack still
// gives a report with the recursion in it.
TEST_F(DownloaderTest, AStackOverflowOnTheTorrentThreadIsReported) {
  if (!BRAMBLE_CRASH_ON_REQUEST) GTEST_SKIP() << "built without BRAMBLE_CRASH_ON_REQUEST";
  testing_support::HttpRecorder::Options options;
  options.port = kCrashPort;
  testing_support::HttpRecorder crashSink(options);
  ASSERT_TRUE(crashSink.IsUp());
  EXPECT_TRUE(RunCrashing(*install_, "torrent-overflow"));
  ASSERT_TRUE(crashSink.WaitForRequests(1, 60s)) << "no report reached the publisher";
  const testing_support::HttpPart* zip = crashSink.Requests().front().Part("crashrpt");
  ASSERT_NE(zip, nullptr);
  auto archive = ReportArchive(*zip);
  ASSERT_TRUE(archive);
  const auto report = archive->ReadEntry("report.txt");
  ASSERT_TRUE(report);
  EXPECT_NE(report->find("DeliberateCrashRecurse"), std::string::npos) << *report;
}

}  // namespace
}  // namespace e2e
