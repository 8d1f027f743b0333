#include "tests/support/swarm/swarm.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <libtorrent/bdecode.hpp>
#include <libtorrent/torrent_info.hpp>
#include <sstream>
#include <thread>

namespace swarm {
namespace {

std::filesystem::path MakeTempFolder(const char* tag) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// Port of an http URL on 127.0.0.1; 0 when it names another host.
int LoopbackPort(const std::string& url) {
  const std::string prefix = "http://127.0.0.1";
  if (url.rfind(prefix, 0) != 0) return 0;
  std::size_t at = prefix.size();
  if (at >= url.size() || url[at] == '/') return 80;
  if (url[at] != ':') return 0;
  int port = 0;
  for (++at; at < url.size() && url[at] >= '0' && url[at] <= '9'; ++at)
    port = port * 10 + (url[at] - '0');
  return port;
}

std::string PercentEncode(const std::string& bytes) {
  std::string out;
  char escape[4];
  for (unsigned char c : bytes) {
    std::snprintf(escape, sizeof(escape), "%%%02X", c);
    out += escape;
  }
  return out;
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(data, size * count);
  return size * count;
}

// GET on a loopback address; empty on any failure.
std::string HttpGet(const std::string& url) {
  CURL* curl = curl_easy_init();
  if (!curl) return {};
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 2000L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return rc == CURLE_OK ? body : std::string();
}

}  // namespace

bool WaitForListener(int port, std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!Accepts("127.0.0.1", port)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

Result<std::unique_ptr<Swarm>> Swarm::Start(const Options& options,
                                            std::chrono::milliseconds deadline) {
  std::unique_ptr<Swarm> swarm(new Swarm());
  lt::error_code ec;
  lt::torrent_info torrent(options.torrent.string(), ec);
  if (ec) return Outcome::Error("cannot read " + options.torrent.string() + ": " + ec.message());
  std::ostringstream hex;
  hex << torrent.info_hashes().v1;
  swarm->infoHashHex_ = hex.str();
  if (!torrent.trackers().empty()) swarm->trackerPort_ = LoopbackPort(torrent.trackers()[0].url);
  if (!torrent.web_seeds().empty()) swarm->webSeedPort_ = LoopbackPort(torrent.web_seeds()[0].url);

  swarm->workFolder_ = options.workFolder;
  if (swarm->workFolder_.empty()) {
    swarm->workFolder_ = MakeTempFolder("bramble-swarm");
    swarm->ownsWorkFolder_ = true;
  }
  std::error_code made;
  std::filesystem::create_directories(swarm->workFolder_, made);

  if (options.tracker) {
    Outcome started = swarm->StartTracker();
    if (!started) return started;
  }
  if (options.webSeed) {
    Outcome started = swarm->StartWebSeed(options.payloadParent, options.webSeedLimit);
    if (!started) return started;
  }
  Outcome seeding = swarm->StartSeeders(options);
  if (!seeding) return seeding;

  auto end = std::chrono::steady_clock::now() + deadline;
  if (options.tracker && options.ariaSeeders > 0) {
    while (swarm->ScrapeComplete() < options.ariaSeeders) {
      if (std::chrono::steady_clock::now() > end)
        return Outcome::Error("seeders did not reach the tracker (see " +
                              swarm->workFolder_.string() + ")");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  return swarm;
}

Outcome Swarm::StartTracker() {
  if (trackerPort_ <= 0) return Outcome::Error("the torrent's first tracker is not on 127.0.0.1");
  if (Accepts("127.0.0.1", trackerPort_))
    return Outcome::Error("tracker port " + std::to_string(trackerPort_) + " is taken");
  // opentracker refuses to run as root and reads its whitelist after chroot
  // and dropping to "nobody", so the list lives in a world-readable folder.
  trackerFolder_ = MakeTempFolder("bramble-tracker");
  ::chmod(trackerFolder_.c_str(), 0755);
  {
    std::ofstream list(trackerFolder_ / "whitelist");
    list << infoHashHex_ << "\n";
  }
  ::chmod((trackerFolder_ / "whitelist").c_str(), 0644);
  std::string port = std::to_string(trackerPort_);
  Outcome started = tracker_.Start({"opentracker", "-i", "127.0.0.1", "-p", port, "-P", port, "-w",
                                    "/whitelist", "-d", trackerFolder_.string()},
                                   workFolder_ / "opentracker.log");
  if (!started) return started;
  if (!WaitForListener(trackerPort_, std::chrono::seconds(10)))
    return Outcome::Error("opentracker did not start (see opentracker.log)");
  return Outcome::Ok();
}

Outcome Swarm::StartWebSeed(const std::filesystem::path& payloadParent, int rateLimit) {
  if (webSeedPort_ <= 0) return Outcome::Error("the torrent's web seed is not on 127.0.0.1");
  if (Accepts("127.0.0.1", webSeedPort_))
    return Outcome::Error("web seed port " + std::to_string(webSeedPort_) + " is taken");
  const std::filesystem::path folder = workFolder_ / "nginx";
  std::filesystem::create_directories(folder);
  {
    // One process, no user switch: the payload may sit in a private folder.
    std::ofstream conf(folder / "nginx.conf");
    conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
         << "error_log " << (folder / "error.log").string() << ";\n"
         << "pid " << (folder / "nginx.pid").string() << ";\n"
         << "events { worker_connections 512; }\n"
         << "http {\n  access_log " << (folder / "access.log").string() << ";\n"
         << "  sendfile on;\n  keepalive_requests 100000;\n"
         << (rateLimit > 0 ? "  limit_rate " + std::to_string(rateLimit) + ";\n" : std::string())
         << "  server {\n    listen 127.0.0.1:" << webSeedPort_ << ";\n"
         << "    root " << std::filesystem::absolute(payloadParent).string() << ";\n  }\n}\n";
  }
  Outcome started = webSeed_.Start({"nginx", "-e", (folder / "error.log").string(), "-p",
                                    folder.string(), "-c", (folder / "nginx.conf").string()},
                                   workFolder_ / "nginx.log");
  if (!started) return started;
  if (!WaitForListener(webSeedPort_, std::chrono::seconds(10)))
    return Outcome::Error("nginx did not start (see nginx/error.log)");
  return Outcome::Ok();
}

Outcome Swarm::StartSeeders(const Options& options) {
  for (int i = 0; i < options.ariaSeeders; ++i) {
    std::string address = "127.0.0." + std::to_string(2 + i);
    int port = FreeTcpPort(address.c_str());
    std::vector<std::string> argv = {
        "aria2c",
        "--no-conf",
        "--disable-ipv6=true",
        "--interface=" + address,
        "--listen-port=" + std::to_string(port),
        "--enable-dht=false",
        "--enable-dht6=false",
        "--bt-enable-lpd=false",
        "--enable-peer-exchange=false",
        "--seed-ratio=0.0",
        "--bt-seed-unverified=true",
        "--check-integrity=false",
        "--file-allocation=none",
        "--bt-max-peers=0",
        "--console-log-level=warn",
        "--summary-interval=0",
        "--stop-with-process=" + std::to_string(::getpid()),
        "--max-overall-upload-limit=" + std::to_string(options.seederUploadLimit),
        "-d",
        std::filesystem::absolute(options.seederPayloadParent.empty() ? options.payloadParent
                                                                      : options.seederPayloadParent)
            .string(),
        options.torrent.string()};
    ChildProcess seeder;
    Outcome started = seeder.Start(argv, workFolder_ / ("aria2c-" + address + ".log"));
    if (!started) return started;
    seeders_.push_back(std::move(seeder));
    seederEndpoints_.push_back(address + ":" + std::to_string(port));
  }
  return Outcome::Ok();
}

int Swarm::ScrapeComplete() const {
  if (trackerPort_ <= 0) return -1;
  lt::sha1_hash hash;
  for (int i = 0; i < 20; ++i)
    hash[i] = static_cast<char>(std::stoi(infoHashHex_.substr(2 * i, 2), nullptr, 16));
  std::string body = HttpGet("http://127.0.0.1:" + std::to_string(trackerPort_) +
                             "/scrape?info_hash=" + PercentEncode(hash.to_string()));
  lt::error_code ec;
  lt::bdecode_node root = lt::bdecode(body, ec);
  if (ec || root.type() != lt::bdecode_node::dict_t) return -1;
  lt::bdecode_node files = root.dict_find_dict("files");
  if (!files || files.dict_size() == 0) return 0;
  return static_cast<int>(files.dict_at(0).second.dict_find_int_value("complete", 0));
}

int Swarm::WebSeedRequests() const {
  std::ifstream log(workFolder_ / "nginx" / "access.log");
  int count = 0;
  for (std::string line; std::getline(log, line);)
    if (line.find("\" 206 ") != std::string::npos || line.find("\" 200 ") != std::string::npos)
      ++count;
  return count;
}

void Swarm::StopSeeders() {
  for (ChildProcess& seeder : seeders_) seeder.Stop();
  seeders_.clear();
  seederEndpoints_.clear();
}

void Swarm::StopWebSeed() {
  webSeed_.Stop();
}

Swarm::~Swarm() {
  StopSeeders();
  webSeed_.Stop();
  // opentracker keeps no state worth a graceful end and ignores SIGTERM for seconds.
  tracker_.Stop(std::chrono::milliseconds(0));
  std::error_code ec;
  if (!trackerFolder_.empty()) std::filesystem::remove_all(trackerFolder_, ec);
  if (ownsWorkFolder_) std::filesystem::remove_all(workFolder_, ec);
}

}  // namespace swarm
