// Writes the demo game's payload and torrent.
// Usage: make_demo_game --payload DIR --torrent FILE [--mib N] [--name NAME]
//                       [--tracker-port P] [--webseed-port P] [--fresh]
//                       [--launcher PROGRAM]   GameLauncher.exe's bytes from PROGRAM
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "base/core/utf8_path.h"
#include "tools/demo_game/demo_game.h"

int main(int argc, char** argv) {
  demo_game::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "make_demo_game: %s needs a value\n", argv[i]);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--payload")
      options.payloadParent = PathFromUtf8(value());
    else if (arg == "--torrent")
      options.torrentFile = PathFromUtf8(value());
    else if (arg == "--mib")
      options.totalBytes = std::stoull(value()) * 1024 * 1024;
    else if (arg == "--name")
      options.name = value();
    else if (arg == "--tracker-port")
      options.trackerPort = std::stoi(value());
    else if (arg == "--webseed-port")
      options.webSeedPort = std::stoi(value());
    else if (arg == "--launcher") {
      std::ifstream in(PathFromUtf8(value()), std::ios::binary);
      options.launcher.assign(std::istreambuf_iterator<char>(in), {});
      if (!in || options.launcher.empty()) {
        std::fprintf(stderr, "make_demo_game: cannot read the launcher %s\n", argv[i]);
        return 2;
      }
    } else if (arg == "--fresh")
      options.reuseExistingFiles = false;
    else {
      std::fprintf(stderr, "make_demo_game: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (options.payloadParent.empty() || options.torrentFile.empty()) {
    std::fprintf(stderr,
                 "usage: make_demo_game --payload DIR --torrent FILE [--mib N] [--name NAME]"
                 " [--tracker-port P] [--webseed-port P] [--fresh] [--launcher PROGRAM]\n");
    return 2;
  }
  Outcome generated = demo_game::Generate(options);
  if (!generated) {
    std::fprintf(stderr, "make_demo_game: %s\n", generated.message().c_str());
    return 1;
  }
  std::printf("%s\n", PathToUtf8(options.torrentFile).c_str());
  return 0;
}
