#include "ui/main/status_text.h"

#include "base/util/format.h"
#include "ui/main/text_format.h"
#include "ui/texts/bramble_texts.h"

std::string TorrentStateName(TorrentState state) {
  switch (state) {
    case TorrentState::kCheckingFiles:
      return texts::kStateChecking;
    case TorrentState::kDownloadingMetadata:
      return texts::kStateMetadata;
    case TorrentState::kDownloading:
      return texts::kStateDownloading;
    case TorrentState::kFinished:
      return texts::kStateFinished;
    case TorrentState::kSeeding:
      return texts::kStateSeeding;
    case TorrentState::kAllocating:
      return texts::kStateAllocating;
    case TorrentState::kCheckingResumeData:
      return texts::kStateCheckingResume;
    case TorrentState::kUnknown:
      break;
  }
  return texts::kStateUnknown;
}

namespace {

std::string SizeText(std::int64_t bytes) {
  return FormatSize(bytes);
}

std::string RemainingText(std::int64_t totalSize, std::int64_t done, int rate, bool paused) {
  if (paused) return texts::kRemainingUnknown;
  if (rate == 0) return texts::kRemainingCalculating;
  return FormatDuration((totalSize - done) / static_cast<std::int64_t>(rate));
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
    view.statusLine = FormatText(texts::kDiskFullFormat, SizeText(figures.roomNeeded).c_str());
  } else if (figures.noFreeFiles) {
    view.statusLine = texts::kDiskNoFilesText;
  } else if (figures.quotaFull) {
    view.statusLine = texts::kDiskQuotaText;
  } else {
    view.statusLine =
        FormatText(texts::kStatusFormat, TorrentStateName(figures.state).c_str(), rate.c_str(),
                   remaining.c_str(), figures.numSeeds, figures.numPeers, figures.numConnections);
  }
  view.progressText =
      FormatText(texts::kProgressFormat, FormatFixed(figures.progressPpm / 10000.0, 2).c_str(),
                 SizeText(figures.totalDone).c_str(), SizeText(totalSize).c_str());
  return view;
}
