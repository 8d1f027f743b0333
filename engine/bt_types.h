// The few types the engine's callers see besides CBT itself: the callbacks of
// the alert loop and the answers of its queries.
#pragma once

#include <cstdint>
#include <libtorrent/fwd.hpp>
#include <string>

// A status update, or null once the download has finished. The record is valid
// only during the call.
using StatusCallback = void (*)(const lt::torrent_status* status, void* context);
// The torrent stopped on an error (for instance a save path it cannot write);
// no status follows until CBT::Resume. Both texts are UTF-8 and valid only
// during the call. A full disk is no error: see CBT::GetRoomNeeded.
using TorrentErrorCallback = void (*)(const char* filename, const char* message, void* context);

enum class LoopState : int { kIdle = 0, kRunning = 1, kStopping = 2 };

// What became of a file the completion step asked the engine to move.
enum class FileMoveResult {
  kMoved,         // moved, and the resume data that records it written
  kNotInTorrent,  // the torrent has no file there (any more): nothing to move
  kFailed,        // the torrent's file is still there
};

// Why the torrent stopped: the file the library names and its reason (UTF-8).
struct TorrentError {
  std::string filename;
  std::string message;
};

// Why the engine paused the download for a full disk.
enum class DiskShortageKind {
  kNone,         // not paused for a full disk
  kBytes,        // the rest of the download does not fit: bytesNeeded more are needed
  kNoFreeFiles,  // the file system can create no more files (no free inodes)
  kQuota,        // the file system refuses more data although it shows room: a quota
};

struct DiskShortage {
  DiskShortageKind kind = DiskShortageKind::kNone;
  // Bytes still to free; set for kBytes only.
  std::int64_t bytesNeeded = 0;
};

// Name of the torrent file in the working folder.
inline constexpr char kTorrentFileName[] = "download.torrent";
