// A real BitTorrent swarm on loopback for the suites, the demo and the
// benchmark: opentracker (serving only this torrent) on the torrent's tracker
// port, aria2c seeders on 127.0.0.2, 127.0.0.3, ... (one address each, since
// clients keep one peer per address), and nginx as a web seed that honours
// Range requests. Every process is stopped when the Swarm goes away.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/core/outcome.h"
#include "tests/support/swarm/child_process.h"

namespace swarm {

struct Options {
  // The torrent; its first tracker and its web seed must name 127.0.0.1.
  std::filesystem::path torrent;
  // Folder holding the torrent's top folder (the seeders' and web seed's data).
  std::filesystem::path payloadParent;
  // The seeders' own copy when it differs (a damaged copy, to play a bad peer).
  std::filesystem::path seederPayloadParent;
  // Scratch folder for configuration and logs (created; empty = a temporary one).
  std::filesystem::path workFolder;
  bool tracker = true;
  int ariaSeeders = 1;
  bool webSeed = true;
  // Seeders' upload limit in bytes per second (0 = unlimited), to slow a
  // download down enough to act on it midway.
  int seederUploadLimit = 0;
  // The web seed's rate per connection in bytes per second (0 = unlimited).
  int webSeedLimit = 0;
};

class Swarm {
 public:
  // Starts everything and waits until the seeders are on the tracker's list,
  // so a downloader's first announce already finds them.
  static Result<std::unique_ptr<Swarm>> Start(
      const Options& options, std::chrono::milliseconds deadline = std::chrono::seconds(30));
  ~Swarm();
  Swarm(const Swarm&) = delete;
  Swarm& operator=(const Swarm&) = delete;

  // Seeders the tracker knows (its scrape "complete"), or -1 when it cannot be asked.
  int ScrapeComplete() const;
  // Requests the web seed has answered with content (its access log).
  int WebSeedRequests() const;
  void StopSeeders();
  void StopWebSeed();

  const std::string& InfoHashHex() const { return infoHashHex_; }
  int TrackerPort() const { return trackerPort_; }
  int WebSeedPort() const { return webSeedPort_; }
  // "127.0.0.2:port", ... of the running seeders.
  const std::vector<std::string>& SeederEndpoints() const { return seederEndpoints_; }
  const std::filesystem::path& WorkFolder() const { return workFolder_; }

 private:
  Swarm() = default;
  Outcome StartTracker();
  Outcome StartWebSeed(const std::filesystem::path& payloadParent, int rateLimit);
  Outcome StartSeeders(const Options& options);

  std::filesystem::path workFolder_;
  std::filesystem::path trackerFolder_;
  bool ownsWorkFolder_ = false;
  std::string infoHashHex_;
  int trackerPort_ = 0;
  int webSeedPort_ = 0;
  ChildProcess tracker_;
  ChildProcess webSeed_;
  std::vector<ChildProcess> seeders_;
  std::vector<std::string> seederEndpoints_;
};

// Waits until something accepts connections on 127.0.0.1:port.
bool WaitForListener(int port, std::chrono::milliseconds deadline);

}  // namespace swarm
