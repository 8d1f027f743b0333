// The C library's allocator gives blocks of a few MiB back to the system the
// moment they are freed (and shrinks the heap past 128 KiB of free space at its
// top). The torrent engine frees and takes such blocks again many times a
// second while it downloads, and every page of them then faults back in,
// zeroed: a fifth of the download's CPU. Keeping them costs at most the
// thresholds below in resident memory.
#pragma once

#include <cstddef>

inline constexpr std::size_t kLargestHeapBlock = 32u << 20;  // larger ones are mapped apart
inline constexpr std::size_t kFreeHeapKept = 64u << 20;

// Call first thing in main, before threads start. POSIX only (heap_reuse_posix.cc):
// Windows' heap keeps freed blocks for reuse by itself.
void KeepFreedMemoryForReuse();
