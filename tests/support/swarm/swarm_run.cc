// Runs a loopback swarm for a torrent until SIGTERM or SIGINT; for the demo and
// the benchmark. Prints one "ready ..." line once the seeders are announced.
// Usage: swarm_run --torrent T --payload DIR [--seeders N] [--no-webseed]
//                  [--no-tracker] [--work DIR] [--seeder-limit BYTES_PER_SECOND]
//                  [--webseed-limit BYTES_PER_SECOND]
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "tests/support/swarm/swarm.h"

int main(int argc, char** argv) {
  swarm::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--torrent" && hasValue)
      options.torrent = argv[++i];
    else if (arg == "--payload" && hasValue)
      options.payloadParent = argv[++i];
    else if (arg == "--seeders" && hasValue)
      options.ariaSeeders = std::stoi(argv[++i]);
    else if (arg == "--work" && hasValue)
      options.workFolder = argv[++i];
    else if (arg == "--seeder-limit" && hasValue)
      options.seederUploadLimit = std::stoi(argv[++i]);
    else if (arg == "--webseed-limit" && hasValue)
      options.webSeedLimit = std::stoi(argv[++i]);
    else if (arg == "--no-webseed")
      options.webSeed = false;
    else if (arg == "--no-tracker")
      options.tracker = false;
    else {
      std::fprintf(stderr, "swarm_run: unexpected argument %s\n", argv[i]);
      return 2;
    }
  }
  if (options.torrent.empty() || options.payloadParent.empty()) {
    std::fprintf(stderr,
                 "usage: swarm_run --torrent T --payload DIR [--seeders N] [--no-webseed]"
                 " [--no-tracker] [--work DIR] [--seeder-limit BPS] [--webseed-limit BPS]\n");
    return 2;
  }
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  sigprocmask(SIG_BLOCK, &stop, nullptr);

  auto started = swarm::Swarm::Start(options);
  if (!started) {
    std::fprintf(stderr, "swarm_run: %s\n", started.outcome().message().c_str());
    return 1;
  }
  auto& running = *started;
  std::printf("ready tracker=%d webseed=%d infohash=%s seeders=", running->TrackerPort(),
              running->WebSeedPort(), running->InfoHashHex().c_str());
  for (const std::string& endpoint : running->SeederEndpoints())
    std::printf("%s ", endpoint.c_str());
  std::printf("work=%s\n", running->WorkFolder().c_str());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}
