// The texts and progress that one status update of the engine shows in the
// main window: the status line of _label, the progress text of _pgsbar and the
// bar's position. Kept apart from the window so it can be checked on its own.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/torrent_state.h"

// The library's torrent states, by the names the engine gives them.
using TorrentState = torrent_state::State;

// The fields of the engine's status record that the window shows.
struct StatusFigures {
  TorrentState state = TorrentState::kUnknown;
  int progressPpm = 0;
  std::int64_t totalDone = 0;
  int downloadPayloadRate = 0;
  int numSeeds = 0;
  int numPeers = 0;
  int numConnections = 0;
  // Not from the record: the room the engine waits for after the download
  // folder's disk filled up (0 when it is not waiting).
  std::int64_t roomNeeded = 0;
  // Or what else the engine waits for: files the disk can make again, room
  // in the user's quota.
  bool noFreeFiles = false;
  bool quotaFull = false;
};

inline constexpr std::uint32_t kProgressParts = 1000000;

struct StatusView {
  // Downloading state: the bar update may raise the "progress" report.
  bool reportsProgress = false;
  std::uint32_t partsDone = 0;
  std::string statusLine;    // UTF-8
  std::string progressText;  // UTF-8
};

// Name of a torrent state in the status line ("<>" for unknown states).
std::string TorrentStateName(TorrentState state);

StatusView ComposeStatus(const StatusFigures& figures, std::int64_t totalSize, bool paused);
