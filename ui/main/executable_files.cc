#include "executable_files.h"

#include <libtorrent/file_storage.hpp>
#include <libtorrent/torrent_info.hpp>
#include <system_error>

int ApplyExecutableAttributes(const libtorrent::torrent_info& torrent,
                              const std::filesystem::path& saveFolder) {
  namespace fs = std::filesystem;
  const libtorrent::file_storage& files = torrent.files();
  int changed = 0;
  for (libtorrent::file_index_t i : files.file_range()) {
    if (!(files.file_flags(i) & libtorrent::file_storage::flag_executable)) continue;
    if (files.pad_file_at(i)) continue;
    const fs::path file = saveFolder / files.file_path(i);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec || !fs::is_regular_file(status)) continue;
    fs::perms add = fs::perms::none;
    const fs::perms have = status.permissions();
    if ((have & fs::perms::owner_read) != fs::perms::none) add |= fs::perms::owner_exec;
    if ((have & fs::perms::group_read) != fs::perms::none) add |= fs::perms::group_exec;
    if ((have & fs::perms::others_read) != fs::perms::none) add |= fs::perms::others_exec;
    fs::permissions(file, add, fs::perm_options::add, ec);
    if (!ec) ++changed;
  }
  return changed;
}
