#include "ui/main/torrent_name.h"

#include <vector>

#include "base/core/folders.h"
#include "base/core/text.h"
#include "engine/bt.h"

// utf8-merge: the engine still hands the name as wide text in a buffer.
std::string TorrentNameOf(const CBT& engine) {
  std::vector<wchar_t> name(kMaxPath, 0);  // utf8-merge
  engine.GetTorrentName(name.data(), static_cast<int>(name.size()));
  return WideToUtf8(name.data());
}
