// How a control writes its text: alignment, padding, colours and the layout's
// fonts by state. Labels (and the kinds built on them) and combo boxes share it.
#pragma once

#include <optional>
#include <string_view>

#include "ui/toolkit/geometry.h"
#include "ui/toolkit/values.h"

namespace toolkit {

// Horizontal text alignment; text is always vertically centred on one line.
enum class TextAlign { kLeft, kCenter, kRight };

// Fonts by id of the layout's Font elements; -1 = the default font.
struct ControlFonts {
  int normal = -1;
  int hot = -1;
  int pushed = -1;
  int selected = -1;
  int item = -1;  // combo list items
};

struct TextStyle {
  TextAlign align = TextAlign::kLeft;
  Rect padding;
  std::optional<Argb> color;
  std::optional<Argb> disabledColor;
  ControlFonts fonts;
};

// Applies a text attribute (align, textpadding, textcolor, disabledtextcolor,
// font, hotfont, pushedfont, selectedfont, itemfont); false for other names.
bool ApplyTextStyleAttribute(TextStyle& style, std::string_view name, std::string_view value);

}  // namespace toolkit
