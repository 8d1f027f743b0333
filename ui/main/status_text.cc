#include "ui/main/status_text.h"

#include "base/core/text.h"
#include "base/util/format.h"
#include "ui/main/text_format.h"
#include "ui/texts/bramble_texts.h"

std::string TorrentStateName(TorrentState state) {
  switch (state) {
    case TorrentState::kCheckingFiles:
      return std::string(texts::kStateChecking);  // utf8-merge
    case TorrentState::kDownloadingMetadata:
      return std::string(texts::kStateMetadata);  // utf8-merge
    case TorrentState::kDownloading:
      return std::string(texts::kStateDownloading);  // utf8-merge
    case TorrentState::kFinished:
      return std::string(texts::kStateFinished);  // utf8-merge
    case TorrentState::kSeeding:
      return std::string(texts::kStateSeeding);  // utf8-merge
    case TorrentState::kAllocating:
      return std::string(texts::kStateAllocating);  // utf8-merge
    case TorrentState::kCheckingResumeData:
      return std::string(texts::kStateCheckingResume);  // utf8-merge
    case TorrentState::kUnknown:
      break;
  }
  return std::string(texts::kStateUnknown);  // utf8-merge
}

namespace {

std::string SizeText(std::int64_t bytes) {
  return WideToUtf8(FormatSizeText(bytes));  // utf8-merge
}

std::string RemainingText(std::int64_t totalSize, std::int64_t done, int rate, bool paused) {
  if (paused) return std::string(texts::kRemainingUnknown);         // utf8-merge
  if (rate == 0) return std::string(texts::kRemainingCalculating);  // utf8-merge
  return WideToUtf8(
      FormatDurationText((totalSize - done) / static_cast<std::int64_t>(rate)));  // utf8-merge
}

}  // namespace

StatusView ComposeStatus(const StatusFigures& figures, std::int64_t totalSize, bool paused) {
  const std::string rate = SizeText(paused ? 0 : figures.downloadPayloadRate);
  const std::string remaining =
      RemainingText(totalSize, figures.totalDone, figures.downloadPayloadRate, paused);
  StatusView view;
  view.reportsProgress = figures.state == TorrentState::kDownloading;
  view.partsDone = static_cast<std::uint32_t>(figures.progressPpm);
  if (figures.roomNeeded > 0) {
    view.statusLine = FormatText(std::string(texts::kDiskFullFormat),  // utf8-merge
                                 SizeText(figures.roomNeeded).c_str());
  } else {
    view.statusLine =
        FormatText(std::string(texts::kStatusFormat),  // utf8-merge
                   TorrentStateName(figures.state).c_str(), rate.c_str(), remaining.c_str(),
                   figures.numSeeds, figures.numPeers, figures.numConnections);
  }
  view.progressText = FormatText(std::string(texts::kProgressFormat),  // utf8-merge
                                 figures.progressPpm / 10000.0, SizeText(figures.totalDone).c_str(),
                                 SizeText(totalSize).c_str());
  return view;
}
