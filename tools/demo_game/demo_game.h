// The deterministic demo game: the same payload bytes and the same torrent on
// every machine, shaped like the real client (a launcher, the channel file and a
// few small files at the top, large files under data/, patches under hotpatch/).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/outcome.h"

namespace demo_game {

inline constexpr int kPieceSize = 2 * 1024 * 1024;
inline constexpr char kDefaultName[] = "KestraneGame";

struct Options {
  // Files go to payloadParent/name/...; the web seed serves payloadParent.
  std::filesystem::path payloadParent;
  std::filesystem::path torrentFile;
  // The game folder's name (the torrent's name); any UTF-8 text.
  std::string name = kDefaultName;
  std::uint64_t totalBytes = 64ull * 1024 * 1024;
  std::string host = "127.0.0.1";
  int trackerPort = 16969;
  int webSeedPort = 18090;
  // Leave the files alone when they already have the expected size.
  bool reuseExistingFiles = true;
  // Whether the torrent marks GameLauncher.exe executable (the "x" file
  // attribute); torrents made by common tools such as mktorrent carry none.
  bool launcherExecutableAttribute = true;
  // GameLauncher.exe's bytes; empty for the script that records each start on
  // a POSIX system (a Windows build gives a program of its own that does).
  std::string launcher;
};

struct File {
  std::string path;  // relative to the game folder, '/' separated
  std::uint64_t size;
};

// The files of a game of about totalBytes, in torrent order; launcher as in
// Options.
std::vector<File> Layout(std::uint64_t totalBytes, std::string_view launcher = {});

// The bytes of one file (deterministic in path and size), the script launcher's
// for GameLauncher.exe.
std::string FileContent(const std::string& path, std::uint64_t size);

// The tracker tiers and the web seed the torrent names.
std::vector<std::string> TrackerTiers(const Options& options);
std::string WebSeedUrl(const Options& options);

// Writes the payload and the v1-only torrent.
Outcome Generate(const Options& options);

}  // namespace demo_game
