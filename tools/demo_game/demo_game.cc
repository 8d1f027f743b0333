#include "tools/demo_game/demo_game.h"

#include <algorithm>
#include <fstream>
#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/file_storage.hpp>
#include <libtorrent/hasher.hpp>
#include <optional>
#include <string_view>

namespace demo_game {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1024} * 1024;

// Starts the game: the demo only records that it ran, beside itself.
constexpr std::string_view kLauncher =
    "#!/bin/sh\n"
    "# Demo game launcher: records each start in launched.txt beside itself.\n"
    "here=$(cd \"$(dirname \"$0\")\" && pwd)\n"
    "echo \"launched $(date -u +%Y-%m-%dT%H:%M:%SZ) pid $$\" >> \"$here/launched.txt\"\n";

// The channel file the client brings; the downloader replaces it with its own.
constexpr std::string_view kUnionDb = "[UNION]\r\nAPPID=10000001\r\nID=0";
constexpr std::string_view kReadme =
    "Kestrane demo game client.\nGenerated content used to exercise the downloader.\n";
constexpr std::string_view kVersion = "1.0.1.0\n";
constexpr std::string_view kCrashLang = "[Settings]\r\nLanguage=zh-CN\r\n";
constexpr std::string_view kPatchList = "patch_0001.pak\npatch_0002.pak\n";

struct FixedFile {
  std::string_view path;
  std::string_view text;
};
constexpr FixedFile kFixedFiles[] = {
    {"GameLauncher.exe", kLauncher},   {"union.db", kUnionDb},
    {"readme.txt", kReadme},           {"version.txt", kVersion},
    {"crashrpt_lang.ini", kCrashLang}, {"hotpatch/hotpatch.lst", kPatchList},
};

// A fixed file's bytes, the launcher's replaced when one is given.
std::optional<std::string_view> FixedText(std::string_view path, std::string_view launcher) {
  for (const FixedFile& file : kFixedFiles) {
    if (file.path != path) continue;
    if (path == "GameLauncher.exe" && !launcher.empty()) return launcher;
    return file.text;
  }
  return std::nullopt;
}

std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t PathKey(std::string_view path) {
  std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : path) hash = (hash ^ c) * 0x100000001B3ull;
  return hash;
}

// Bytes [offset, offset + size) of a generated file; any slice can be made alone.
void FillGenerated(std::uint64_t key, std::uint64_t offset, char* out, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    std::uint64_t word = SplitMix(key ^ ((offset + done) / 8) * 0x2545F4914F6CDD1Dull);
    std::size_t skip = (offset + done) % 8;
    std::size_t take = std::min<std::size_t>(8 - skip, size - done);
    for (std::size_t i = 0; i < take; ++i)
      out[done + i] = static_cast<char>(word >> (8 * (skip + i)));
    done += take;
  }
}

void FillFile(const File& file, std::uint64_t offset, char* out, std::size_t size,
              std::string_view launcher) {
  if (const auto fixed = FixedText(file.path, launcher)) {
    std::copy_n(fixed->data() + offset, size, out);
    return;
  }
  FillGenerated(PathKey(file.path), offset, out, size);
}

// The file on disk has the expected size and the same first and last blocks.
bool LooksCurrent(const std::filesystem::path& path, const File& file, std::string_view launcher) {
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) != file.size || ec) return false;
  std::ifstream in(path, std::ios::binary);
  const std::size_t probe = static_cast<std::size_t>(std::min<std::uint64_t>(file.size, 4096));
  std::string expected(probe, '\0'), actual(probe, '\0');
  for (std::uint64_t offset : {std::uint64_t{0}, file.size - probe}) {
    FillFile(file, offset, expected.data(), probe, launcher);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(actual.data(), static_cast<std::streamsize>(probe));
    if (!in || actual != expected) return false;
  }
  return true;
}

}  // namespace

std::vector<File> Layout(std::uint64_t totalBytes, std::string_view launcher) {
  std::vector<File> files;
  std::uint64_t used = 0;
  for (const FixedFile& fixed : kFixedFiles) {
    const std::uint64_t size = FixedText(fixed.path, launcher)->size();
    files.push_back({std::string(fixed.path), size});
    used += size;
  }
  // Odd sizes so that pieces straddle file boundaries, as in a real client.
  std::uint64_t patch1 = totalBytes / 32 + 4097;
  std::uint64_t patch2 = totalBytes / 64 + 511;
  files.push_back({"hotpatch/patch_0001.pak", patch1});
  files.push_back({"hotpatch/patch_0002.pak", patch2});
  used += patch1 + patch2;

  std::uint64_t rest = totalBytes > used + 4 ? totalBytes - used : 4 * kMiB;
  constexpr int kDataFiles = 4;
  std::uint64_t each = rest / kDataFiles;
  for (int i = 0; i < kDataFiles; ++i) {
    std::uint64_t size = (i == kDataFiles - 1) ? rest - each * (kDataFiles - 1) : each;
    files.push_back({"data/data_00" + std::to_string(i) + ".pak", size});
  }
  return files;
}

std::string FileContent(const std::string& path, std::uint64_t size) {
  std::string bytes(size, '\0');
  FillFile(File{path, size}, 0, bytes.data(), bytes.size(), {});
  return bytes;
}

std::vector<std::string> TrackerTiers(const Options& options) {
  std::string base = "http://" + options.host + ":" + std::to_string(options.trackerPort);
  // Two tiers on one loopback tracker; the second spelling keeps them distinct.
  return {base + "/announce", base + "/announce?tier=2"};
}

std::string WebSeedUrl(const Options& options) {
  return "http://" + options.host + ":" + std::to_string(options.webSeedPort) + "/";
}

Outcome Generate(const Options& options) {
  const std::vector<File> files = Layout(options.totalBytes, options.launcher);
  lt::file_storage storage;
  for (const File& file : files) {
    lt::file_flags_t flags = file.path == "GameLauncher.exe" && options.launcherExecutableAttribute
                                 ? lt::file_storage::flag_executable
                                 : lt::file_flags_t{};
    storage.add_file(options.name + "/" + file.path, static_cast<std::int64_t>(file.size), flags);
  }
  lt::create_torrent torrent(storage, kPieceSize, lt::create_torrent::v1_only);

  const std::filesystem::path gameFolder = options.payloadParent / options.name;
  std::vector<char> buffer(kPieceSize);
  std::size_t filled = 0;
  int piece = 0;
  auto finishPiece = [&] {
    torrent.set_hash(lt::piece_index_t(piece++),
                     lt::hasher(buffer.data(), static_cast<int>(filled)).final());
    filled = 0;
  };
  for (const File& file : files) {
    const std::filesystem::path target = gameFolder / file.path;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    bool write = !(options.reuseExistingFiles && LooksCurrent(target, file, options.launcher));
    std::ofstream out;
    if (write) {
      out.open(target, std::ios::binary | std::ios::trunc);
      if (!out) return Outcome::Error("cannot write " + target.string());
    }
    for (std::uint64_t offset = 0; offset < file.size;) {
      std::size_t take = static_cast<std::size_t>(
          std::min<std::uint64_t>(kPieceSize - filled, file.size - offset));
      FillFile(file, offset, buffer.data() + filled, take, options.launcher);
      if (write) out.write(buffer.data() + filled, static_cast<std::streamsize>(take));
      filled += take;
      offset += take;
      if (filled == kPieceSize) finishPiece();
    }
    if (write && !out.flush()) return Outcome::Error("cannot write " + target.string());
    if (file.path == "GameLauncher.exe")
      std::filesystem::permissions(target,
                                   std::filesystem::perms::owner_exec |
                                       std::filesystem::perms::group_exec |
                                       std::filesystem::perms::others_exec,
                                   std::filesystem::perm_options::add, ec);
  }
  if (filled > 0) finishPiece();

  std::vector<std::string> tiers = TrackerTiers(options);
  for (std::size_t tier = 0; tier < tiers.size(); ++tier)
    torrent.add_tracker(tiers[tier], static_cast<int>(tier));
  torrent.add_url_seed(WebSeedUrl(options));
  torrent.set_creator("kestrane demo game generator");
  torrent.set_creation_date(0);  // no date: the same bytes on every run

  std::vector<char> encoded;
  lt::bencode(std::back_inserter(encoded), torrent.generate());
  std::error_code ec;
  if (options.torrentFile.has_parent_path())
    std::filesystem::create_directories(options.torrentFile.parent_path(), ec);
  std::ofstream out(options.torrentFile, std::ios::binary | std::ios::trunc);
  out.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
  if (!out.flush()) return Outcome::Error("cannot write " + options.torrentFile.string());
  return Outcome::Ok();
}

}  // namespace demo_game
