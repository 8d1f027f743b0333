// The real message boxes of the host, put up over an owner and answered with
// keys: each answer, the owner disabled while its box is up, and (where the
// host can read them) the buttons' labels.
#pragma once

#include "ui/toolkit/tests/gui_support.h"

namespace guitest {

void ExpectRealBoxesAnswer(LayoutWindow& main);

}  // namespace guitest
