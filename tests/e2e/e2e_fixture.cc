/*
 * Gives each downloader end-to-end test a fresh sandbox with a recorder listening on the
 * statistics port, the package unpacked, and a swarm when the test starts one. Reports are read
 * back from the recorder's POSTs to /client/downloader, and mark_ hides those received before the
 * last ForgetReports. The waiting helpers poll these reports, or the desktop folder, until a
 * deadline. SetUp must succeed before any helper touches install_ or stats_.
 */
#include "tests/e2e/e2e_fixture.h"

#include <signal.h>

#include <algorithm>
#include <sstream>

#include "ui/skin/ids/downloader_ids.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// The statistics address the test build was made with.
constexpr std::uint16_t kStatsPort = 18080;

// Splits the body on '&', skips fields without '=' and ignores other keys. For example,
// "eventType=progress&progress=42&x=1" gives event "progress" and progress 42. A progress value
// that is not a number makes std::stoi throw.
Report ParseReport(const std::string& body) {
  Report report;
  std::istringstream fields(body);
  std::string field;
  while (std::getline(fields, field, '&')) {
    const auto eq = field.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = field.substr(0, eq);
    if (key == "eventType") report.event = field.substr(eq + 1);
    if (key == "progress") report.progress = std::stoi(field.substr(eq + 1));
  }
  return report;
}

}  // namespace

void DownloaderTest::SetUp() {
  SandboxTest::SetUp();
  testing_support::HttpRecorder::Options options;
  options.port = kStatsPort;
  stats_ = std::make_unique<testing_support::HttpRecorder>(options);
  ASSERT_TRUE(stats_->IsUp()) << "statistics sink on 127.0.0.1:" << kStatsPort;
  install_ = std::make_unique<BrambleInstall>(Sandbox(), BRAMBLE_PACKAGE_ZIP);
  ASSERT_TRUE(install_->Ready()) << "package did not unpack";
}

void DownloaderTest::TearDown() {
  // Kills a still-running downloader before its handle and the servers are dropped, and ends the
  // sandbox last, so the process never outlives the files and ports it uses.
  if (install_ && install_->Running()) {
    install_->Signal(SIGKILL);
    install_->WaitForExit(5s);
  }
  install_.reset();
  swarm_.reset();
  stats_.reset();
  SandboxTest::TearDown();
}

fs::path DownloaderTest::DemoPayload() const {
  return fs::path(BRAMBLE_DEMO_PAYLOAD_DIR);
}

fs::path DownloaderTest::GameFolder() const {
  // Takes whichever directory the iterator yields first, under the same name in the download
  // folder. Returns an empty path if the payload has no directory.
  for (const auto& entry : fs::directory_iterator(DemoPayload())) {
    if (entry.is_directory()) return install_->DefaultDownloadFolder() / entry.path().filename();
  }
  return {};
}

void DownloaderTest::StartSwarm(int seederLimit, bool webSeed) {
  swarm::Options options;
  options.torrent = install_->Folder() / "download.torrent";
  options.payloadParent = DemoPayload();
  options.workFolder = Sandbox() / "swarm";
  options.ariaSeeders = 1;
  options.webSeed = webSeed;
  options.seederUploadLimit = seederLimit;
  auto started = swarm::Swarm::Start(options);
  ASSERT_TRUE(started) << started.outcome().message();
  swarm_ = std::move(*started);
}

std::vector<Report> DownloaderTest::Reports() const {
  std::vector<Report> all = AllReports();
  // std::min keeps the erase in range: with mark_ 5 and only 3 reports, all 3 are erased rather
  // than running past the end.
  all.erase(all.begin(), all.begin() + static_cast<long>(std::min(mark_, all.size())));
  return all;
}

std::vector<Report> DownloaderTest::AllReports() const {
  std::vector<Report> reports;
  for (const auto& request : stats_->Requests()) {
    if (request.method == "POST" && request.path == "/client/downloader") {
      reports.push_back(ParseReport(request.body));
    }
  }
  return reports;
}

std::vector<std::string> DownloaderTest::Events() const {
  std::vector<std::string> events;
  for (const auto& report : Reports()) events.push_back(report.event);
  return events;
}

bool DownloaderTest::WaitForEvent(const std::string& event, std::chrono::milliseconds deadline,
                                  std::size_t occurrence) const {
  return testing_support::WaitFor(
      [&] {
        std::size_t seen = 0;
        // Recounts over all reports since the mark on each 200 ms poll, so an occurrence of 2
        // waits for the second matching event.
        for (const auto& e : Events()) seen += e == event;
        return seen >= occurrence;
      },
      deadline, std::chrono::milliseconds(200));
}

bool DownloaderTest::Click(const std::string& control, const std::string& title,
                           const std::string& layout) {
  return ClickControl(title, install_->Skin(), layout, control);
}

void DownloaderTest::DownloadToTheFinish() {
  using namespace std::chrono_literals;
  StartSwarm();
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(FindWindow("DownLoader", 30s)) << install_->Log();
  ASSERT_TRUE(WaitForEvent("open", 20s));
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitForEvent("finish", 180s)) << install_->Log();
}

bool DownloaderTest::WaitForDesktopLauncher(std::chrono::milliseconds deadline) const {
  return testing_support::WaitFor(
      [&] {
        for (const auto& entry : std::filesystem::directory_iterator(install_->Desktop())) {
          // Any launcher file counts, whatever its name.
          if (entry.path().extension() == ".desktop") return true;
        }
        return false;
      },
      deadline);
}

}  // namespace e2e
