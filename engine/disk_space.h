// Telling a full disk from other write failures, and how much room is left.
// Both depend on the platform (disk_space_posix.cc).
#pragma once

#include <cstdint>
#include <filesystem>
#include <libtorrent/error_code.hpp>

#include "engine/shortage_watch.h"

// Bytes an ordinary user may still write, and files that may still be made,
// on the file system holding path; -1 each when that cannot be found out (or,
// for files, when the file system has no fixed table of them).
RoomLeft FreeRoom(const std::filesystem::path& path);

// What a failed file operation says about the disk: full, over the user's
// quota, or neither (a missing folder, a lacking permission, a short read).
WriteFailure ClassifyFailure(const lt::error_code& error);
