// Execute permission for downloaded files: the disk back end writes plain
// files, whatever the torrent or the file's content says. Where programs are
// known by their name (Windows) there is nothing to grant: both answer false.
#pragma once

#include <filesystem>

// Whether file is a regular file (not a link) that this platform runs itself:
// an ELF program or a "#!" script.
bool IsProgramOfThisPlatform(const std::filesystem::path& file);

// Adds execute permission wherever read permission is set (owner, group,
// others) on a regular file that is not a link. False when nothing was set.
bool GrantExecuteWhereReadable(const std::filesystem::path& file);
