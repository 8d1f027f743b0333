#include "ui/main/torrent_name.h"

#include "engine/bt.h"

std::string TorrentNameOf(const CBT& engine) {
  return engine.GetTorrentName();
}
