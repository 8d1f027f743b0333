// What a control shows, decided once for both painters: they differ only in
// how they put it on the screen.
#pragma once

#include <optional>

#include "ui/toolkit/control.h"
#include "ui/toolkit/geometry.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/values.h"

namespace toolkit {

// Where an image goes: its own place inside the control, else the whole control.
Rect ImageDest(const ImageRef& ref, const Rect& control);

// The parts of a progress bar's fill image and of the window it covers.
struct FillParts {
  Rect source;
  Rect dest;
};
// Nothing when the bar shows no fill (no range, or nothing reached yet).
std::optional<FillParts> ProgressFillParts(const Progress& bar, Size image);

// The layout's font for the control's state: selected, pushed, hot, else normal.
int FontIdFor(const Label& control);

// The text colour for the control's state.
Argb TextColorFor(const Label& control);

// The label whose text is painted; an edit's text is its native field's to show.
const Label* PaintedLabel(const Control& control);

}  // namespace toolkit
