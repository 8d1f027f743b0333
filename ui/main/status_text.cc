#include "ui/main/status_text.h"

#include <cstdio>
#include <vector>

#include "base/core/text.h"
#include "base/util/format.h"
#include "ui/texts/bramble_texts.h"

const char* TorrentStateName(int state) {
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

// utf8-merge: the texts are UTF-8, the view's lines still wide.
template <typename... Args>
std::wstring Printf(const char* format, Args... args) {
  std::vector<char> buffer(2048);
  int n = std::snprintf(buffer.data(), buffer.size(), format, args...);
  if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::wstring();
  return Utf8ToWide(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
}

std::string Utf8(const std::wstring& text) {
  return WideToUtf8(text);
}

}  // namespace

StatusView ComposeStatus(const StatusFigures& figures, std::int64_t totalSize, bool paused) {
  const std::wstring done = FormatSizeText(figures.totalDone);
  const std::wstring total = FormatSizeText(totalSize);
  std::wstring rate;
  std::wstring remaining;
  if (paused) {
    rate = FormatSizeText(0);
    remaining = Utf8ToWide(texts::kRemainingUnknown);  // utf8-merge
  } else {
    rate = FormatSizeText(figures.downloadPayloadRate);
    if (figures.downloadPayloadRate == 0) {
      remaining = Utf8ToWide(texts::kRemainingCalculating);  // utf8-merge
    } else {
      remaining = FormatDurationText((totalSize - figures.totalDone) /
                                     static_cast<std::int64_t>(figures.downloadPayloadRate));
    }
  }
  StatusView view;
  view.reportsProgress = figures.state == kStateDownloading;
  view.partsDone = static_cast<std::uint32_t>(figures.progressPpm);
  if (figures.roomNeeded > 0) {
    view.statusLine =
        Printf(texts::kDiskFullFormat, Utf8(FormatSizeText(figures.roomNeeded)).c_str());
  } else {
    view.statusLine =
        Printf(texts::kStatusFormat, TorrentStateName(figures.state), Utf8(rate).c_str(),
               Utf8(remaining).c_str(), figures.numSeeds, figures.numPeers, figures.numConnections);
  }
  view.progressText = Printf(texts::kProgressFormat, figures.progressPpm / 10000.0,
                             Utf8(done).c_str(), Utf8(total).c_str());
  return view;
}
