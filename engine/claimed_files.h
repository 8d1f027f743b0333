// Which downloaded files a resume-data save claims that are not yet known to
// be on stable storage.
#pragma once

#include <filesystem>
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/bitfield.hpp>
#include <libtorrent/torrent_info.hpp>
#include <set>
#include <string>
#include <vector>

// Which files need a sync before params may be written: those holding a piece
// params claims that the previous written save did not, or a block of an
// unfinished piece. Pad files are left out.
class ClaimedFiles {
 public:
  std::vector<std::filesystem::path> ToSync(const lt::torrent_info& torrent,
                                            const lt::add_torrent_params& params) const;
  // The folders between each file seen for the first time and the save path.
  std::vector<std::filesystem::path> NewFolders(const std::vector<std::filesystem::path>& files,
                                                const std::string& savePath) const;
  // After a successful sync and write: these claims are on disk.
  void MarkSynced(const lt::add_torrent_params& params,
                  const std::vector<std::filesystem::path>& files);

 private:
  lt::typed_bitfield<lt::piece_index_t> synced_;
  std::set<std::filesystem::path> known_;
};
