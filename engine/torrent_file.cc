#include "engine/torrent_file.h"

#include <system_error>

#include "base/core/utf8_path.h"

std::shared_ptr<lt::torrent_info> ParseTorrentFile(const std::filesystem::path& file) {
  std::error_code exists;
  if (!std::filesystem::exists(file, exists)) return nullptr;
  lt::error_code ec;
  auto torrent = std::make_shared<lt::torrent_info>(PathToUtf8(file), ec);
  if (ec) return nullptr;
  return torrent;
}
