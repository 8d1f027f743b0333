// Telling a full disk from other write failures, and how much room is left.
// Both depend on the platform (disk_space_posix.cc).
#pragma once

#include <cstdint>
#include <filesystem>
#include <libtorrent/error_code.hpp>

// Bytes an ordinary user may still write on the file system holding path;
// -1 when that cannot be found out.
std::int64_t FreeBytes(const std::filesystem::path& path);

// Whether a failed write means the file system (or the user's quota) is full,
// which freeing room mends, unlike a missing folder or a lacking permission.
bool IsOutOfSpace(const lt::error_code& error);
