#include "ui/toolkit/paint_rules.h"

#include <algorithm>

#include "ui/toolkit/option.h"

namespace toolkit {
namespace {

constexpr Argb kDefaultTextColor = 0xFF000000u;

}  // namespace

Rect ImageDest(const ImageRef& ref, const Rect& control) {
  return ref.dest ? ref.dest->Offset(control.left, control.top) : control;
}

// The fill shows as much of its image as the value reaches; without stretching
// that is the matching part of the image at its full-bar scale.
std::optional<FillParts> ProgressFillParts(const Progress& bar, Size image) {
  if (bar.MaxValue() <= bar.MinValue()) return std::nullopt;
  const Rect& pos = bar.Pos();
  double fraction = std::clamp(
      static_cast<double>(bar.Value() - bar.MinValue()) / (bar.MaxValue() - bar.MinValue()), 0.0,
      1.0);
  FillParts parts{Rect{0, 0, image.cx, image.cy}, pos};
  if (bar.IsHorizontal()) {
    parts.dest.right = pos.left + static_cast<int>(pos.Width() * fraction);
    if (!bar.IsStretchFore()) parts.source.right = static_cast<int>(image.cx * fraction);
  } else {
    parts.dest.top = pos.bottom - static_cast<int>(pos.Height() * fraction);
    if (!bar.IsStretchFore()) parts.source.top = image.cy - static_cast<int>(image.cy * fraction);
  }
  if (parts.dest.Empty() || parts.source.Empty()) return std::nullopt;
  return parts;
}

int FontIdFor(const Label& control) {
  const ControlFonts& fonts = control.Fonts();
  const auto* option = As<Option>(&control);
  if (option && option->IsSelected() && fonts.selected >= 0) return fonts.selected;
  if (control.IsEnabled()) {
    if ((control.State() & kStatePushed) && fonts.pushed >= 0) return fonts.pushed;
    if ((control.State() & kStateHot) && fonts.hot >= 0) return fonts.hot;
  }
  return fonts.normal;
}

Argb TextColorFor(const Label& control) {
  if (!control.IsEnabled() && control.DisabledTextColor()) return *control.DisabledTextColor();
  return control.TextColor().value_or(kDefaultTextColor);
}

const Label* PaintedLabel(const Control& control) {
  return control.Kind() == ControlKind::kEdit ? nullptr : As<Label>(&control);
}

}  // namespace toolkit
