#include "ui/toolkit/progress.h"

#include "ui/toolkit/attribute_table.h"

namespace toolkit {

void Progress::SetAttribute(std::string_view name, std::string_view value) {
  using Self = Progress;
  static constexpr auto kTable = std::to_array<AttributeSetter<Self>>({
      {"min",
       [](Self& p, std::string_view v) {
         if (auto n = ParseInt(v)) p.min_ = *n;
       }},
      {"max",
       [](Self& p, std::string_view v) {
         if (auto n = ParseInt(v)) p.max_ = *n;
       }},
      {"value",
       [](Self& p, std::string_view v) {
         if (auto n = ParseInt(v)) p.value_ = *n;
       }},
      {"hor",
       [](Self& p, std::string_view v) {
         if (auto b = ParseBool(v)) p.horizontal_ = *b;
       }},
      {"isstretchfore",
       [](Self& p, std::string_view v) {
         if (auto b = ParseBool(v)) p.stretchFore_ = *b;
       }},
      {"foreimage", [](Self& p, std::string_view v) { p.SetForeImage(v); }},
  });
  if (!ApplyAttribute(kTable, *this, name, value)) Label::SetAttribute(name, value);
}

void Progress::SetMinValue(int value) {
  min_ = value;
  Invalidate();
}

void Progress::SetMaxValue(int value) {
  max_ = value;
  Invalidate();
}

void Progress::SetValue(int value) {
  if (value < min_ || value > max_ || value == value_) return;
  value_ = value;
  Invalidate();
}

void Progress::SetForeImage(std::string_view image) {
  fore_ = ParseImage(image);
  Invalidate();
}

}  // namespace toolkit
