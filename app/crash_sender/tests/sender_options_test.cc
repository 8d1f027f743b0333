// The sender reads back exactly what the guard writes.
#include "app/crash_sender/sender_options.h"

#include <gtest/gtest.h>

#include "app/crash/sender_command.h"
#include "base/core/utf8_path.h"

namespace {

std::vector<std::string> GuardLine(SenderCommand& command) {
  std::vector<std::string> out;
  for (char* const* arg = command.Argv() + 1; *arg != nullptr; ++arg) out.emplace_back(*arg);
  return out;
}

TEST(SenderOptions, ReadsTheGuardsCrashLine) {
  SenderCommand command(
      "/app/crash-sender",
      {"--reports", "/app/crash_reports", "--logs", "/app/logs", "--app-name", "downloader",
       "--app-version", "1.0.1.0", "--url", "http://127.0.0.1:1/up", "--privacy",
       "http://127.0.0.1:1/p", "--language", "/app/crash-sender.lang.ini"});
  command.SetCrash(4321, 4325, 6, -6, 0xfeedull);
  command.SetWindow(88080391);
  command.SetScreenshotQuality(95);
  command.SetReason("uncaught exception of type std::runtime_error: gave up");
  command.SetContext(0x5ffe10);
  command.SetFrame(0x7f00aa10);

  auto options = ParseSenderOptions(GuardLine(command));
  ASSERT_TRUE(options.ok()) << options.outcome().message();
  EXPECT_EQ(options->mode, SenderMode::kCrash);
  EXPECT_EQ(options->crash.pid, 4321);
  EXPECT_EQ(options->crash.tid, 4325);
  EXPECT_EQ(options->crash.signal, 6);
  EXPECT_EQ(options->crash.code, -6);
  EXPECT_EQ(options->crash.address, 0xfeedull);
  EXPECT_EQ(options->crash.window, 88080391ul);
  EXPECT_EQ(options->crash.screenshot_quality, 95);
  EXPECT_EQ(options->crash.reason, "uncaught exception of type std::runtime_error: gave up");
  EXPECT_EQ(options->crash.context, 0x5ffe10ull);
  EXPECT_EQ(options->crash.frame, 0x7f00aa10ull);
  EXPECT_EQ(options->reports, "/app/crash_reports");
  EXPECT_EQ(options->logs, "/app/logs");
  EXPECT_EQ(options->app_name, "downloader");
  EXPECT_EQ(options->app_version, "1.0.1.0");
  EXPECT_EQ(options->upload_url, "http://127.0.0.1:1/up");
  EXPECT_EQ(options->privacy_url, "http://127.0.0.1:1/p");
  EXPECT_EQ(options->language_file, "/app/crash-sender.lang.ini");

  // The offer run it starts carries the same shared values.
  auto offer = ParseSenderOptions(OfferArguments(*options));
  ASSERT_TRUE(offer.ok()) << offer.outcome().message();
  EXPECT_EQ(offer->mode, SenderMode::kOffer);
  EXPECT_TRUE(offer->after_crash);
  EXPECT_EQ(offer->reports, options->reports);
  EXPECT_EQ(offer->upload_url, options->upload_url);
  EXPECT_EQ(offer->language_file, options->language_file);
}

// Paths travel as UTF-8 whatever the system's narrow code page.
TEST(SenderOptions, FoldersKeepTheirChineseNames) {
  const std::string folder = "/\xE6\xB8\xB8\xE6\x88\x8F/crash_reports";
  auto options = ParseSenderOptions({"offer", "--reports", folder, "--logs", folder});
  ASSERT_TRUE(options.ok()) << options.outcome().message();
  EXPECT_EQ(options->reports, PathFromUtf8(folder));
  auto offer = ParseSenderOptions(OfferArguments(*options));
  ASSERT_TRUE(offer.ok()) << offer.outcome().message();
  EXPECT_EQ(offer->reports, PathFromUtf8(folder));
  EXPECT_EQ(offer->logs, PathFromUtf8(folder));
}

TEST(SenderOptions, RefusesLinesTheGuardNeverWrites) {
  const std::vector<std::vector<std::string>> lines = {
      {},                                            // no mode
      {"upload", "--reports", "/r"},                 // unknown mode
      {"offer"},                                     // no report folder
      {"offer", "--reports"},                        // flag without value
      {"offer", "--reports", "/r", "--env", "x"},    // unknown flag
      {"crash", "--reports", "/r"},                  // crash without pid
      {"crash", "--reports", "/r", "--pid", "12x"},  // not a number
      {"crash", "--reports", "/r", "--pid", "1", "--address", "zz"},
      {"crash", "--reports", "/r", "--pid", "1", "--screenshot-quality", "101"},
  };
  for (const auto& line : lines) {
    const auto options = ParseSenderOptions(line);
    EXPECT_FALSE(options.ok()) << (line.empty() ? "" : line[0]) << " " << line.size();
    EXPECT_FALSE(options.outcome().message().empty());
  }
}

}  // namespace
