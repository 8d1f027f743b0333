// Files a torrent marks executable (BEP 47 attribute "x") get their execute
// bits once the download is complete; the disk back end writes plain files.
#pragma once

#include <filesystem>

namespace libtorrent {
class torrent_info;
}

// Adds execute permission wherever read permission is set, for each file the
// torrent marks executable under saveFolder. Returns how many files it changed.
int ApplyExecutableAttributes(const libtorrent::torrent_info& torrent,
                              const std::filesystem::path& saveFolder);
