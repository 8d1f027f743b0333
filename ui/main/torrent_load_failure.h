// Why the package's torrent could not be read, in one line the player can act
// on or pass to the publisher: the box before it only says that it failed.
#pragma once

#include <filesystem>
#include <string>

// "种子文件无法读取：<why>", looking at the file the engine tried to load.
std::string TorrentLoadFailureLine(const std::filesystem::path& torrentFile);
