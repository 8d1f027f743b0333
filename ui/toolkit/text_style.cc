#include "ui/toolkit/text_style.h"

#include "ui/toolkit/attribute_table.h"

namespace toolkit {
namespace {

void SetFontId(int& field, std::string_view value) {
  if (auto id = ParseInt(value)) field = *id;
}

void SetColor(std::optional<Argb>& field, std::string_view value) {
  if (auto color = ParseColor(value)) field = color;
}

constexpr auto kTextStyleAttributes = std::to_array<AttributeSetter<TextStyle>>({
    {"align",
     [](TextStyle& s, std::string_view v) {
       if (v == "center")
         s.align = TextAlign::kCenter;
       else if (v == "right")
         s.align = TextAlign::kRight;
       else if (v == "left")
         s.align = TextAlign::kLeft;
     }},
    {"textpadding",
     [](TextStyle& s, std::string_view v) {
       if (auto r = ParseRect(v)) s.padding = *r;
     }},
    {"textcolor", [](TextStyle& s, std::string_view v) { SetColor(s.color, v); }},
    {"disabledtextcolor", [](TextStyle& s, std::string_view v) { SetColor(s.disabledColor, v); }},
    {"font", [](TextStyle& s, std::string_view v) { SetFontId(s.fonts.normal, v); }},
    {"hotfont", [](TextStyle& s, std::string_view v) { SetFontId(s.fonts.hot, v); }},
    {"pushedfont", [](TextStyle& s, std::string_view v) { SetFontId(s.fonts.pushed, v); }},
    {"selectedfont", [](TextStyle& s, std::string_view v) { SetFontId(s.fonts.selected, v); }},
    {"itemfont", [](TextStyle& s, std::string_view v) { SetFontId(s.fonts.item, v); }},
});

}  // namespace

bool ApplyTextStyleAttribute(TextStyle& style, std::string_view name, std::string_view value) {
  return ApplyAttribute(kTextStyleAttributes, style, name, value);
}

}  // namespace toolkit
