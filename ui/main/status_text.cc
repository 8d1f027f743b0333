#include "ui/main/status_text.h"

#include <cwchar>
#include <vector>

#include "base/core/text.h"
#include "base/util/format.h"
#include "ui/texts/bramble_texts.h"

const wchar_t* TorrentStateName(int state) {
  switch (state) {
    case 1:
      return texts::kStateChecking;
    case 2:
      return texts::kStateMetadata;
    case 3:
      return texts::kStateDownloading;
    case 4:
      return texts::kStateFinished;
    case 5:
      return texts::kStateSeeding;
    case 6:
      return texts::kStateAllocating;
    case 7:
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
  const std::wstring done = Utf8ToWide(FormatSize(figures.totalDone));
  const std::wstring total = Utf8ToWide(FormatSize(totalSize));
  std::wstring rate;
  std::wstring remaining;
  if (paused) {
    rate = Utf8ToWide(FormatSize(0));
    remaining = texts::kRemainingUnknown;
  } else {
    rate = Utf8ToWide(FormatSize(figures.downloadPayloadRate));
    if (figures.downloadPayloadRate == 0) {
      remaining = texts::kRemainingCalculating;
    } else {
      remaining =
          Utf8ToWide(FormatDuration((totalSize - figures.totalDone) /
                                    static_cast<std::int64_t>(figures.downloadPayloadRate)));
    }
  }
  StatusView view;
  view.reportsProgress = figures.state == kStateDownloading;
  view.partsDone = static_cast<std::uint32_t>(figures.progressPpm);
  if (figures.roomNeeded > 0) {
    view.statusLine =
        Printf(texts::kDiskFullFormat, Utf8ToWide(FormatSize(figures.roomNeeded)).c_str());
  } else {
    view.statusLine =
        Printf(texts::kStatusFormat, TorrentStateName(figures.state), rate.c_str(),
               remaining.c_str(), figures.numSeeds, figures.numPeers, figures.numConnections);
  }
  view.progressText =
      Printf(texts::kProgressFormat, figures.progressPpm / 10000.0, done.c_str(), total.c_str());
  return view;
}
