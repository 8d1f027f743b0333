// The texts and progress that one status update of the engine shows in the
// main window: the status line of _label, the progress text of _pgsbar and the
// bar's position. Kept apart from the window so it can be checked on its own.
#pragma once

#include <cstdint>
#include <string>

// The fields of the engine's status record that the window shows.
struct StatusFigures {
  int state = 0;
  int progressPpm = 0;
  std::int64_t totalDone = 0;
  int downloadPayloadRate = 0;
  int numSeeds = 0;
  int numPeers = 0;
  int numConnections = 0;
  // Not from the record: the room the engine waits for after the download
  // folder's disk filled up (0 when it is not waiting).
  std::int64_t roomNeeded = 0;
};

inline constexpr std::uint32_t kProgressParts = 1000000;

struct StatusView {
  // Downloading state: the bar update may raise the "progress" report.
  bool reportsProgress = false;
  std::uint32_t partsDone = 0;
  std::wstring statusLine;
  std::wstring progressText;
};

// Name of a torrent state in the status line ("<>" for unknown states).
const wchar_t* TorrentStateName(int state);

StatusView ComposeStatus(const StatusFigures& figures, std::int64_t totalSize, bool paused);
