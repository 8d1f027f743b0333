// A picture of the crashed program's window from the frame it kept of its own
// last paint (PaintedFrameRecord), read out of that process: where the window
// system lets no process picture another's window (Wayland).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/core/outcome.h"
#include "base/system/process.h"

// Reads the record at record_address in process pid, then its pixels, and
// writes them to file as JPEG of the given quality. Fails, saying why, when
// the process cannot be read or the record holds no sane frame.
Outcome SaveProcessFrameAsJpeg(ProcessId pid, std::uint64_t record_address, int quality,
                               const std::filesystem::path& file);

// Packed RGB rows of a width x height frame of 32-bit premultiplied ARGB pixels
// (native byte order) with stride bytes a row; the colours as they show over
// black. Empty when stride cannot hold a row.
std::vector<std::uint8_t> RgbFromArgb32(const std::uint8_t* pixels, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t stride);
