#include "resume_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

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

bool ReadWholeFile(const std::filesystem::path& file, std::vector<char>* bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& target, const std::vector<char>& bytes) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}
