#include "tools/zippack/zip_writer.h"

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr unsigned long kMadeByUnix = (3u << 8) | 20u;
constexpr unsigned long kMadeByDos = 20u;
constexpr std::size_t kChunk = 1 << 16;
constexpr std::uint64_t kZip64Threshold = 0xffffffffull;

// "UT" with the modification time only, the same in the local and the central copy.
std::vector<std::uint8_t> TimestampField(std::int64_t time) {
  std::uint32_t t = static_cast<std::uint32_t>(static_cast<std::int32_t>(time));
  return {0x55,
          0x54,
          5,
          0,
          1,
          static_cast<std::uint8_t>(t),
          static_cast<std::uint8_t>(t >> 8),
          static_cast<std::uint8_t>(t >> 16),
          static_cast<std::uint8_t>(t >> 24)};
}

// The MS-DOS fields in UTC, so that the archive is the same in every time zone.
tm_zip DosTime(std::int64_t time) {
  std::time_t seconds = static_cast<std::time_t>(time);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  tm_zip out{};
  out.tm_sec = static_cast<uInt>(parts.tm_sec);
  out.tm_min = static_cast<uInt>(parts.tm_min);
  out.tm_hour = static_cast<uInt>(parts.tm_hour);
  out.tm_mday = static_cast<uInt>(parts.tm_mday);
  out.tm_mon = static_cast<uInt>(parts.tm_mon);
  out.tm_year = static_cast<uInt>(parts.tm_year + 1900);
  return out;
}

bool IsFolderName(const std::string& name) {
  return !name.empty() && name.back() == '/';
}

Outcome WriteItemData(zipFile zip, const ZipItem& item) {
  if (item.source.empty()) {
    if (item.content.empty()) return Outcome::Ok();
    if (zipWriteInFileInZip(zip, item.content.data(), static_cast<unsigned>(item.content.size())) !=
        ZIP_OK)
      return Outcome::Error("cannot write the entry " + item.name);
    return Outcome::Ok();
  }
  std::ifstream in(item.source, std::ios::binary);
  if (!in) return Outcome::Error("cannot read " + item.source.string());
  std::vector<char> chunk(kChunk);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    std::streamsize got = in.gcount();
    if (got > 0 && zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(got)) != ZIP_OK)
      return Outcome::Error("cannot write the entry " + item.name);
  }
  if (in.bad()) return Outcome::Error("cannot read " + item.source.string());
  return Outcome::Ok();
}

Outcome AddItem(zipFile zip, const ZipItem& item, const ZipOptions& options) {
  std::int64_t time = item.time.value_or(options.time);
  zip_fileinfo info{};
  info.tmz_date = DosTime(time);
  bool folder = IsFolderName(item.name);
  if (item.unixHost) {
    std::uint32_t mode = item.mode;
    if ((mode & 0170000) == 0) mode |= folder ? 0040000 : 0100000;
    info.external_fa = (static_cast<uLong>(mode) << 16) | (folder ? 0x10 : 0);
  } else {
    info.external_fa = item.dosAttributes;
  }
  std::uint64_t size = 0;
  if (!item.source.empty()) {
    std::error_code ec;
    size = std::filesystem::file_size(item.source, ec);
    if (ec) return Outcome::Error("cannot read " + item.source.string());
  } else {
    size = item.content.size();
  }
  auto stamp = TimestampField(time);
  const void* extra = item.timestampField ? stamp.data() : nullptr;
  uInt extraSize = item.timestampField ? static_cast<uInt>(stamp.size()) : 0;
  int method = item.deflate && !folder ? Z_DEFLATED : 0;
  if (zipOpenNewFileInZip4_64(
          zip, item.name.c_str(), &info, extra, extraSize, extra, extraSize, nullptr, method,
          Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
          item.unixHost ? kMadeByUnix : kMadeByDos, 0, size >= kZip64Threshold) != ZIP_OK)
    return Outcome::Error("cannot start the entry " + item.name);
  Outcome written = folder ? Outcome::Ok() : WriteItemData(zip, item);
  // The entry is closed even after a failed write, and the first failure is the one reported.
  if (zipCloseFileInZip(zip) != ZIP_OK && written)
    written = Outcome::Error("cannot finish the entry " + item.name);
  return written;
}

}  // namespace

Outcome WriteZip(const std::filesystem::path& output, const std::vector<ZipItem>& items,
                 const ZipOptions& options) {
  std::filesystem::path temporary = output;
  temporary += ".partial";
  zipFile zip = zipOpen64(temporary.string().c_str(), APPEND_STATUS_CREATE);
  if (!zip) return Outcome::Error("cannot create " + temporary.string());
  Outcome written = Outcome::Ok();
  for (const ZipItem& item : items) {
    written = AddItem(zip, item, options);
    if (!written) break;
  }
  if (zipClose(zip, nullptr) != ZIP_OK && written)
    written = Outcome::Error("cannot finish " + temporary.string());
  std::error_code ec;
  if (written) {
    std::filesystem::rename(temporary, output, ec);
    if (ec)
      written =
          Outcome::Error("cannot rename to " + output.string() + ": " + ec.message(), ec.value());
  }
  if (!written) std::filesystem::remove(temporary, ec);
  return written;
}

std::optional<std::uint32_t> ParseMode(const std::string& text, bool folder) {
  if (text.empty()) return std::nullopt;
  std::uint32_t mode = 0;
  for (char c : text) {
    if (c < '0' || c > '7') return std::nullopt;
    mode = mode * 8 + static_cast<std::uint32_t>(c - '0');
    if (mode > 0177777) return std::nullopt;
  }
  if ((mode & 0170000) == 0) mode |= folder ? 0040000 : 0100000;
  return mode;
}

Result<std::vector<ZipItem>> ReadZipList(const std::filesystem::path& list) {
  std::ifstream in(list);
  if (!in) return Outcome::Error("cannot read " + list.string());
  std::vector<ZipItem> items;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    auto first = line.find('|');
    auto last = line.rfind('|');
    if (first == std::string::npos || first == last)
      return Outcome::Error(list.string() + ":" + std::to_string(number) +
                            ": expected name|source|mode");
    ZipItem item;
    item.name = line.substr(0, first);
    std::string source = line.substr(first + 1, last - first - 1);
    bool folder = IsFolderName(item.name);
    if (!folder) item.source = source;
    auto mode = ParseMode(line.substr(last + 1), folder);
    if (item.name.empty() || !mode || (!folder && source.empty()))
      return Outcome::Error(list.string() + ":" + std::to_string(number) + ": bad name or mode");
    item.mode = *mode;
    items.push_back(std::move(item));
  }
  return items;
}
