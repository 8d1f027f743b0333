// Bringing downloaded data to stable storage before resume data may claim it:
// the library writes with plain pwrite and never syncs, so after a power cut
// a piece the resume data calls done could read back as zeros.
#pragma once

#include <filesystem>
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/bitfield.hpp>
#include <libtorrent/torrent_info.hpp>
#include <set>
#include <string>
#include <vector>

// fdatasync of each file, then fsync of the folders that hold the files given
// for the first time (their names must survive too). False when any fails;
// a missing file counts as a failure.
bool SyncFilesToDisk(const std::vector<std::filesystem::path>& files,
                     const std::vector<std::filesystem::path>& folders);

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
