// The torrent states of the engine's status record, named once. The values
// are the torrent library's own numbers (the engine checks each against the
// library), so a record's state converts as it is; this layer knows nothing
// of the library itself.
#pragma once

namespace torrent_state {

enum State : int {
  kUnknown = 0,  // no status seen yet since the start
  kCheckingFiles = 1,
  kDownloadingMetadata = 2,
  kDownloading = 3,
  kFinished = 4,
  kSeeding = 5,
  kAllocating = 6,
  kCheckingResumeData = 7,
};

}  // namespace torrent_state
