// The torrent's name as the window uses it: the game folder's name under the
// download folder and the name in the "preparing" line. UTF-8; empty without
// a torrent.
#pragma once

#include <string>

class CBT;

std::string TorrentNameOf(const CBT& engine);
