#include "engine/resume_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/core/utf8_path.h"

std::string InfoHashHex(const lt::torrent_info& torrent) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // The v1 hash names the file even for hybrid torrents (info_hash() would
  // give the truncated SHA-256 there).
  const lt::sha1_hash& hash = torrent.info_hashes().v1;
  std::string hex;
  hex.reserve(40);
  for (std::uint8_t byte : hash) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0xF]);
  }
  return hex;
}

std::string ResumeFileNameFor(const lt::torrent_info& torrent) {
  return InfoHashHex(torrent) + ".cfg";
}

Result<std::vector<char>> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Outcome::Error("cannot open " + PathToUtf8(file));
  std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return Outcome::Error("cannot read " + PathToUtf8(file));
  return bytes;
}
