// The disk back end: the library's portable one, with the two things it does
// per block done more cheaply. Blocks are written through handles kept open
// (it opens and closes the file for each 16 KiB), and a piece whose blocks
// came in order is checked against the SHA-1 taken as they were written (it
// reads every piece back to hash it, a block at a time, opening the file for
// each); other pieces are read back with one read per file. Everything else
// (reads for uploads, moving, renaming, deleting, part files, pieces of v2
// torrents) is left to it.
#pragma once

#include <libtorrent/disk_interface.hpp>
#include <libtorrent/io_context.hpp>
#include <libtorrent/performance_counters.hpp>
#include <libtorrent/settings_pack.hpp>
#include <memory>

std::unique_ptr<lt::disk_interface> KeptOpenDiskIoConstructor(
    lt::io_context& ios, const lt::settings_interface& settings, lt::counters& counters);
