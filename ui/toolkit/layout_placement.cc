#include "ui/toolkit/layout_placement.h"

#include <algorithm>
#include <vector>

namespace toolkit {
namespace {

void PlaceFloating(Control& child, const Rect& parent) {
  const Rect& pos = child.FloatPos();
  int width = child.FixedWidth() > 0 ? child.FixedWidth() : std::max(0, pos.right - pos.left);
  int height = child.FixedHeight() > 0 ? child.FixedHeight() : std::max(0, pos.bottom - pos.top);
  int x = parent.left + pos.left;
  int y = parent.top + pos.top;
  PlaceControl(child, Rect{x, y, x + width, y + height});
}

// Stacks the non-floating, visible children along one axis: fixed sizes
// first, the rest of the length shared evenly by the children without one.
void Stack(Control& layout, const Rect& area, bool vertical) {
  std::vector<Control*> stacked;
  for (auto& child : layout.Children()) {
    if (!child->IsFloat() && child->IsVisible()) stacked.push_back(child.get());
  }
  auto fixedLength = [vertical](const Control* c) {
    return vertical ? c->FixedHeight() : c->FixedWidth();
  };
  auto leadPad = [vertical](const Control* c) {
    return vertical ? c->Padding().top : c->Padding().left;
  };
  auto trailPad = [vertical](const Control* c) {
    return vertical ? c->Padding().bottom : c->Padding().right;
  };

  int available = vertical ? area.Height() : area.Width();
  int used = 0;
  int autoCount = 0;
  for (const Control* c : stacked) {
    used += leadPad(c) + trailPad(c) + fixedLength(c);
    if (fixedLength(c) == 0) ++autoCount;
  }
  int share = autoCount > 0 ? std::max(0, available - used) / autoCount : 0;
  int autoLeft = autoCount;
  int remainder = autoCount > 0 ? std::max(0, available - used) - share * autoCount : 0;

  int cursor = vertical ? area.top : area.left;
  for (Control* c : stacked) {
    cursor += leadPad(c);
    int length = fixedLength(c);
    if (length == 0) {
      length = share;
      if (--autoLeft == 0) length += remainder;  // the last one takes the odd pixels
    }
    Rect rect;
    if (vertical) {
      int width = c->FixedWidth() > 0 ? c->FixedWidth()
                                      : area.Width() - c->Padding().left - c->Padding().right;
      rect = {area.left + c->Padding().left, cursor, area.left + c->Padding().left + width,
              cursor + length};
    } else {
      int height = c->FixedHeight() > 0 ? c->FixedHeight()
                                        : area.Height() - c->Padding().top - c->Padding().bottom;
      rect = {cursor, area.top + c->Padding().top, cursor + length,
              area.top + c->Padding().top + height};
    }
    PlaceControl(*c, rect);
    cursor += length + trailPad(c);
  }
}

}  // namespace

void PlaceControl(Control& control, const Rect& rect) {
  control.SetPos(rect);
  switch (control.Kind()) {
    case ControlKind::kVerticalLayout:
      Stack(control, rect, true);
      break;
    case ControlKind::kHorizontalLayout:
      Stack(control, rect, false);
      break;
    default:
      for (auto& child : control.Children()) {
        if (!child->IsFloat()) PlaceControl(*child, rect);
      }
      break;
  }
  for (auto& child : control.Children()) {
    if (child->IsFloat()) PlaceFloating(*child, rect);
  }
}

}  // namespace toolkit
