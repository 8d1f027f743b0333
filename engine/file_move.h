// Moving one of the torrent's files through the library while the torrent
// stays in the session. The completion step uses it to free a path in the
// game folder for a file of its own without damaging the torrent's data: the
// library keeps finding the moved file, and the resume data that says where
// it lives is on disk before the caller writes anything in its place.
#pragma once

#include <libtorrent/torrent_handle.hpp>
#include <string>

#include "engine/bt_types.h"

class AlertWatch;
class CLogFile;
class ResumeSaves;
class TorrentJob;

class TorrentFileMover {
 public:
  TorrentFileMover(AlertWatch& watch, ResumeSaves& saves, CLogFile& log)
      : watch_(watch), saves_(saves), log_(log) {}

  // Runs on the caller's thread while the loop goes on; waits for the
  // library's answers.
  FileMoveResult Move(const TorrentJob& job, const std::string& path, const std::string& newPath);

 private:
  bool AwaitRename(const lt::torrent_handle& torrent, lt::file_index_t index,
                   const std::string& newPath);
  void AwaitSaveOfMove(const TorrentJob& job, lt::file_index_t index, const std::string& path);

  AlertWatch& watch_;
  ResumeSaves& saves_;
  CLogFile& log_;
};
