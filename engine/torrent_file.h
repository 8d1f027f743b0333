// Reading the game's torrent file.
#pragma once

#include <filesystem>
#include <libtorrent/torrent_info.hpp>
#include <memory>

// The parsed torrent, or null when the file is missing or damaged.
std::shared_ptr<lt::torrent_info> ParseTorrentFile(const std::filesystem::path& file);
