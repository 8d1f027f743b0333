// The value formats of the layout language: sizes, rectangles, colours,
// booleans and image references with their draw options. Parsers return
// nothing for text that does not follow the format, so a layout author's typo
// leaves the attribute at its default instead of inventing a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/toolkit/geometry.h"

namespace toolkit {

// Colours are 0xAARRGGBB, as the layouts write them ("#FF0E141A").
using Argb = std::uint32_t;

std::optional<Size> ParseSize(std::string_view text);   // "875,565"
std::optional<Rect> ParseRect(std::string_view text);   // "0,0,0,188"
std::optional<Argb> ParseColor(std::string_view text);  // "#FF0E141A"
std::optional<bool> ParseBool(std::string_view text);   // "true" / "false"
std::optional<int> ParseInt(std::string_view text);     // "16", "-1"

// An image reference: a plain path ("skin\downloader\btn_Normal.png") or the
// option form "file='...' dest='0,2,12,14' source='0,0,12,12'".
struct ImageRef {
  std::string file;            // archive path with forward slashes
  std::optional<Rect> dest;    // relative to the control's top-left; absent: fill the control
  std::optional<Rect> source;  // part of the image; absent: the whole image
  bool operator==(const ImageRef&) const = default;
};
std::optional<ImageRef> ParseImage(std::string_view text);

// Archive paths use forward slashes; layouts write backslashes.
std::string NormalizeArchivePath(std::string_view path);

}  // namespace toolkit
