#include "ui/main/status_text.h"

#include <cwchar>
#include <vector>

#include "base/core/torrent_state.h"
#include "base/util/format.h"
#include "ui/texts/bramble_texts.h"

const wchar_t* TorrentStateName(int state) {
  switch (state) {
    case torrent_state::kCheckingFiles:
      return texts::kStateChecking;
    case torrent_state::kDownloadingMetadata:
      return texts::kStateMetadata;
    case torrent_state::kDownloading:
      return texts::kStateDownloading;
    case torrent_state::kFinished:
      return texts::kStateFinished;
    case torrent_state::kSeeding:
      return texts::kStateSeeding;
    case torrent_state::kAllocating:
      return texts::kStateAllocating;
    case torrent_state::kCheckingResumeData:
      return texts::kStateCheckingResume;
    default:
      return texts::kStateUnknown;
  }
}

namespace {

template <typename... Args>
std::wstring Printf(const wchar_t* format, Args... args) {
  std::vector<wchar_t> buffer(512);
  int n = std::swprintf(buffer.data(), buffer.size(), format, args...);
  return n < 0 ? std::wstring() : std::wstring(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

StatusView ComposeStatus(const StatusFigures& figures, std::int64_t totalSize, bool paused) {
  const std::wstring done = FormatSizeText(figures.totalDone);
  const std::wstring total = FormatSizeText(totalSize);
  std::wstring rate;
  std::wstring remaining;
  if (paused) {
    rate = FormatSizeText(0);
    remaining = texts::kRemainingUnknown;
  } else {
    rate = FormatSizeText(figures.downloadPayloadRate);
    if (figures.downloadPayloadRate == 0) {
      remaining = texts::kRemainingCalculating;
    } else {
      remaining = FormatDurationText((totalSize - figures.totalDone) /
                                     static_cast<std::int64_t>(figures.downloadPayloadRate));
    }
  }
  StatusView view;
  view.reportsProgress = figures.state == torrent_state::kDownloading;
  view.partsDone = static_cast<std::uint32_t>(figures.progressPpm);
  if (figures.roomNeeded > 0) {
    view.statusLine = Printf(texts::kDiskFullFormat, FormatSizeText(figures.roomNeeded).c_str());
  } else {
    view.statusLine =
        Printf(texts::kStatusFormat, TorrentStateName(figures.state), rate.c_str(),
               remaining.c_str(), figures.numSeeds, figures.numPeers, figures.numConnections);
  }
  view.progressText =
      Printf(texts::kProgressFormat, figures.progressPpm / 10000.0, done.c_str(), total.c_str());
  return view;
}
