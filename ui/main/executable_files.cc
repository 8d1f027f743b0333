#include "ui/main/executable_files.h"

#include <libtorrent/file_storage.hpp>
#include <libtorrent/torrent_info.hpp>

#include "base/core/utf8_path.h"
#include "ui/main/execute_bits.h"

int ApplyExecutableAttributes(const libtorrent::torrent_info& torrent,
                              const std::filesystem::path& saveFolder) {
  const libtorrent::file_storage& files = torrent.files();
  int changed = 0;
  for (libtorrent::file_index_t i : files.file_range()) {
    if (!(files.file_flags(i) & libtorrent::file_storage::flag_executable)) continue;
    if (files.pad_file_at(i)) continue;
    if (GrantExecuteWhereReadable(saveFolder / PathFromUtf8(files.file_path(i)))) ++changed;
  }
  return changed;
}
