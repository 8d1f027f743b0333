#include "ui/main/status_text.h"

#include <cwchar>
#include <vector>

#include "base/util/format.h"

const wchar_t* TorrentStateName(int state) {
  switch (state) {
    case 1:
      return L"验证内容";
    case 2:
      return L"下载种子";
    case 3:
      return L"正在下载";
    case 4:
      return L"完成下载";
    case 5:
      return L"种子模式";
    case 6:
      return L"分配空间";
    case 7:
      return L"检测恢复";
    default:
      return L"<>";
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
    remaining = L"n/a";
  } else {
    rate = FormatSizeText(figures.downloadPayloadRate);
    if (figures.downloadPayloadRate == 0) {
      remaining = L"正在计算";
    } else {
      remaining = FormatDurationText((totalSize - figures.totalDone) /
                                     static_cast<std::int64_t>(figures.downloadPayloadRate));
    }
  }
  StatusView view;
  view.reportsProgress = figures.state == kStateDownloading;
  view.partsDone = static_cast<std::uint32_t>(figures.progressPpm);
  if (figures.roomNeeded > 0) {
    view.statusLine = Printf(L"磁盘空间不足，下载已暂停，还需 %lsB 空间；腾出空间后将自动继续",
                             FormatSizeText(figures.roomNeeded).c_str());
  } else {
    view.statusLine = Printf(L"%ls %lsB/s ,剩余:%ls ,种子:%d ,用户:%d ,连接:%d",
                             TorrentStateName(figures.state), rate.c_str(), remaining.c_str(),
                             figures.numSeeds, figures.numPeers, figures.numConnections);
  }
  view.progressText =
      Printf(L"%.2f%% (%lsB/%lsB)", figures.progressPpm / 10000.0, done.c_str(), total.c_str());
  return view;
}
