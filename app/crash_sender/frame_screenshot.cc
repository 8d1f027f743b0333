#include "app/crash_sender/frame_screenshot.h"

#include <cstring>

std::vector<std::uint8_t> RgbFromArgb32(const std::uint8_t* pixels, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t stride) {
  if (static_cast<std::uint64_t>(stride) < static_cast<std::uint64_t>(width) * 4) return {};
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::size_t out = 0;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * stride;
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, sizeof pixel);
      rgb[out++] = static_cast<std::uint8_t>(pixel >> 16);
      rgb[out++] = static_cast<std::uint8_t>(pixel >> 8);
      rgb[out++] = static_cast<std::uint8_t>(pixel);
    }
  }
  return rgb;
}
