// Our names of the torrent states are the library's numbers: a status record's
// state converts without a table.
#include "base/core/torrent_state.h"

#include <libtorrent/torrent_status.hpp>

namespace {

using Library = lt::torrent_status;

constexpr int Number(torrent_state::State state) {
  return static_cast<int>(state);
}
constexpr int Number(Library::state_t state) {
  return static_cast<int>(state);
}

static_assert(Number(torrent_state::kCheckingFiles) == Number(Library::checking_files));
static_assert(Number(torrent_state::kDownloadingMetadata) == Number(Library::downloading_metadata));
static_assert(Number(torrent_state::kDownloading) == Number(Library::downloading));
static_assert(Number(torrent_state::kFinished) == Number(Library::finished));
static_assert(Number(torrent_state::kSeeding) == Number(Library::seeding));
// The library keeps the number of its old "allocating" state (under another
// name in each ABI version): the one after seeding.
static_assert(Number(torrent_state::kAllocating) == Number(Library::seeding) + 1);
static_assert(Number(torrent_state::kCheckingResumeData) == Number(Library::checking_resume_data));
// The library has no state 0 (any more): ours stands for "no status seen yet".
static_assert(Number(torrent_state::kUnknown) == Number(Library::checking_files) - 1);

}  // namespace
