// Installation of the guard: the reasons it refuses, what it leaves behind, and
// the offer of reports left from an earlier run.
#include "app/crash/crash_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "app/crash/report_layout.h"
#include "app/crash/tests/crash_guard_fixture.h"
#include "base/core/build_settings.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WaitFor;
using testing_support::WriteFileBytes;

// The downloader's preset takes its name, version and addresses from build_settings; the suffix
// checks pin the server paths whatever the host part is.
TEST(CrashGuardRecord, CarriesTheDownloadersValues) {
  CrashGuardConfig config = DownloaderCrashGuardConfig();
  EXPECT_EQ(config.app_name, "downloader");
  EXPECT_EQ(config.app_version, build_settings::kVersion);
  EXPECT_EQ(config.upload_url, build_settings::kCrashUploadUrl);
  EXPECT_TRUE(config.upload_url.ends_with("/index.php/crashReport/uploadExternal"));
  EXPECT_EQ(config.privacy_url, build_settings::kPrivacyUrl);
  EXPECT_TRUE(config.privacy_url.ends_with("/link/00000292"));
}

// Each case spoils one field of an otherwise valid config, and expects a refusal whose message
// names that field and leaves no guard installed.
TEST_F(CrashGuardTest, RefusesWithAReason) {
  struct Case {
    const char* what;
    // spoil receives the sandbox path so that a case can point at a name that does not exist
    // there.
    void (*spoil)(CrashGuardConfig&, const std::filesystem::path& sandbox);
    const char* reason_part;
  };
  const Case cases[] = {
      {"sender missing",
       [](CrashGuardConfig& c, const std::filesystem::path& s) { c.sender_program = s / "none"; },
       "crash sender"},
      {"sender not executable",
       [](CrashGuardConfig& c, const std::filesystem::path&) {
         // The language file exists but is a plain data file the fixture wrote, so it is not an
         // executable program.
         c.sender_program = c.language_file;
       },
       "crash sender"},
      {"language file missing",
       [](CrashGuardConfig& c, const std::filesystem::path& s) {
         c.language_file = s / "none.ini";
       },
       "language file"},
      {"upload address not HTTP",
       [](CrashGuardConfig& c, const std::filesystem::path&) { c.upload_url = "mailto:x@example"; },
       "upload address"},
      {"report folder is a file",
       [](CrashGuardConfig& c, const std::filesystem::path&) { c.report_folder = c.language_file; },
       "report folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Config() is rebuilt for every case so that one case's spoiled field never leaks into the
    // next.
    CrashGuardConfig config = Config();
    c.spoil(config, Sandbox());
    const Outcome result = InstallCrashGuard(config);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find(c.reason_part), std::string::npos) << result.message();
    // A refused install must leave nothing behind, so the next case starts from the same state.
    EXPECT_FALSE(CrashGuardInstalled());
  }
}

// The report folder has no .partial suffix and holds the report text, so it counts as finished;
// install must then start the sender with the offer command.
TEST_F(CrashGuardTest, OffersReportsLeftFromAnEarlierRun) {
  WriteFileBytes(Sandbox() / "reports" / "20261215-080000-77" / kReportTextName, "report");
  ASSERT_TRUE(InstallCrashGuard(Config()).ok());
  // The sender runs apart from install, so the test polls up to ten seconds for the "started" file
  // that the recording sender creates.
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Sandbox() / "started"); },
                      std::chrono::seconds(10)));
  const std::string arguments = ReadFileBytes(Sandbox() / "started");
  // The offer verb and the reports folder must come first, with the app name and version following
  // later in the line.
  EXPECT_TRUE(arguments.starts_with("offer --reports " + (Sandbox() / "reports").string()))
      << arguments;
  EXPECT_NE(arguments.find(std::string("--app-name downloader --app-version ") +
                           build_settings::kVersion),
            std::string::npos);
}

// Absence of "started" within half a second is taken to mean that no sender was started.
TEST_F(CrashGuardTest, StartsNoSenderWithoutFinishedReports) {
  // A report still being written does not count.
  WriteFileBytes(Sandbox() / "reports" / "20261215-080000-77.partial" / kReportTextName, "half");
  ASSERT_TRUE(InstallCrashGuard(Config()).ok());
  EXPECT_FALSE(WaitFor([&] { return std::filesystem::exists(Sandbox() / "started"); },
                       std::chrono::milliseconds(500)));
}

}  // namespace
