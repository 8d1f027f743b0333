#include "ui/main/torrent_load_failure.h"

#include <fstream>

#include "base/core/utf8_path.h"
#include "ui/texts/bramble_texts.h"

std::string TorrentLoadFailureLine(const std::filesystem::path& torrentFile) {
  std::string why;
  std::error_code ec;
  const auto status = std::filesystem::status(torrentFile, ec);
  if (!std::filesystem::exists(status)) {
    why = texts::kTorrentMissing + PathToUtf8(torrentFile.filename());
  } else if (!std::filesystem::is_regular_file(status)) {
    why = texts::kTorrentNotAFile;
  } else if (!std::ifstream(torrentFile, std::ios::binary)) {
    why = texts::kTorrentNotOpened;
  } else if (std::filesystem::file_size(torrentFile, ec) == 0 && !ec) {
    why = texts::kTorrentEmpty;
  } else {
    // Read but refused by the torrent library: cut short or not a torrent.
    why = texts::kTorrentDamaged;
  }
  return texts::kTorrentUnreadablePrefix + why;
}
