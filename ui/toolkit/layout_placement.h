// Computes every control's window rectangle from the layout's placement rules:
// floating children at their pos relative to the parent, stacking in vertical
// and horizontal layouts (fixed sizes, padding, the rest shared), and plain
// containers and tab layouts giving children their whole area.
#pragma once

#include "ui/toolkit/control.h"

namespace toolkit {

// Places control at rect and its subtree below it.
void PlaceControl(Control& control, const Rect& rect);

}  // namespace toolkit
