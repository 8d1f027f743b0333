// A downloader installed in a sandbox, with the statistics sink listening on
// the build's statistics address and, when a test asks for it, a swarm seeding
// the demo game on loopback.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/bramble_run.h"
#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"
#include "tests/support/swarm/swarm.h"
#include "tools/desktop_driver/desktop_session.h"

namespace e2e {

using namespace std::chrono_literals;

struct Report {
  std::string event;
  int progress = 0;
};

class DownloaderTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The demo game seeded on loopback; seederLimit slows the seeders (bytes/s).
  void StartSwarm(int seederLimit = 0, bool webSeed = true);

  // From now on Reports() and Events() show only later reports.
  void ForgetReports() { mark_ = AllReports().size(); }
  std::vector<Report> AllReports() const;
  // The reports the statistics sink has received since the last ForgetReports, in order.
  std::vector<Report> Reports() const;
  std::vector<std::string> Events() const;
  bool WaitForEvent(const std::string& event, std::chrono::milliseconds deadline,
                    std::size_t occurrence = 1) const;

  bool Click(const std::string& control, const std::string& title = "DownLoader",
             const std::string& layout = "downloader.xml");
  // The first run from the swarm to the "finish" report: start, wait for the
  // window and "open", click "开始安装". Fails the test (fatally) on the way.
  void DownloadToTheFinish();
  // Whether a desktop launcher appears on the player's desktop within deadline.
  bool WaitForDesktopLauncher(std::chrono::milliseconds deadline) const;
  std::filesystem::path GameFolder() const;
  std::filesystem::path DemoPayload() const;

  std::unique_ptr<BrambleInstall> install_;
  std::unique_ptr<testing_support::HttpRecorder> stats_;
  std::unique_ptr<swarm::Swarm> swarm_;
  std::size_t mark_ = 0;
};

}  // namespace e2e
