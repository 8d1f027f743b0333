// The distribution package linked into the program's own image.
#pragma once

#include <cstdint>
#include <span>

// The package bytes, read in place (they are never written out whole).
std::span<const std::uint8_t> EmbeddedPackage();
