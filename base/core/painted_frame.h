// The last picture a window painted, kept in its process where a helper
// process can read it: the crash sender pictures the window from it where the
// window system lets no process read another's windows (Wayland).
#pragma once

#include <cstdint>

struct PaintedFrameRecord {
  static constexpr std::uint64_t kMagic = 0x31656d6172467470;  // "ptFrame1"
  std::uint64_t magic = kMagic;
  // Address of height rows of stride bytes: 32-bit pixels, premultiplied alpha
  // in the top byte, native byte order (cairo's ARGB32).
  std::uint64_t pixels = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t stride = 0;
  std::uint32_t reserved = 0;
};
