#include "engine/resume_store.h"

#include <system_error>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "engine/bt_types.h"
#include "engine/resume_file.h"
#include "engine/torrent_file.h"

void ResumeStore::SetFolder(const std::filesystem::path& folder) {
  auto torrent = ParseTorrentFile(kTorrentFileName);
  if (!torrent) {
    std::lock_guard<std::mutex> hold(mutex_);
    path_.clear();
    return;
  }
  log_.Write("infoHash:%s\r\n", InfoHashHex(*torrent).c_str());
  const std::filesystem::path file = folder / ResumeFileNameFor(*torrent);
  log_.Write("%s\r\n", PathToUtf8(file).c_str());
  // No fixed buffer: a long or non-ASCII folder still names its file whole.
  std::lock_guard<std::mutex> hold(mutex_);
  path_ = PathToUtf8(file);
}

std::string ResumeStore::Path() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return path_;
}

bool ResumeStore::Exists() const {
  const std::string file = Path();
  std::error_code ec;
  return !file.empty() && std::filesystem::exists(PathFromUtf8(file), ec);
}

std::optional<std::vector<char>> ResumeStore::Load() const {
  if (!Exists()) return std::nullopt;
  Result<std::vector<char>> bytes = ReadWholeFile(PathFromUtf8(Path()));
  if (!bytes) {
    log_.Write("%s\r\n", bytes.outcome().message().c_str());
    return std::nullopt;
  }
  return std::move(*bytes);
}

void ResumeStore::Delete() const {
  const std::string file = Path();
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::permissions(PathFromUtf8(file), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove(PathFromUtf8(file), ec);
}
