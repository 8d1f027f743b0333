// The skin's images: name (under skin/downloader/), size and how to draw it.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace skinart {

struct SkinImage {
  std::string name;  // file name, e.g. "btn_Normal.png"
  int width;
  int height;
  std::function<void(cairo_t*)> paint;
};

// Four-state button sets, window glyph buttons, option boxes.
std::vector<SkinImage> ButtonImages();
// Window backgrounds, progress track and fill, panels.
std::vector<SkinImage> BackgroundImages();

}  // namespace skinart
