// Starting what "开始游戏" starts: the game's launcher, its installer, or the
// one file of a single-file torrent.
#pragma once

#include <filesystem>

// Starts target without arguments; the started program inherits
// workingFolder, the downloader's own working folder. False when it could
// not be started.
bool StartGameTarget(const std::filesystem::path& target,
                     const std::filesystem::path& workingFolder);
