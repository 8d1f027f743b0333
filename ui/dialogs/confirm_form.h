// What the exit confirmation does with its controls, apart from the window.
#pragma once

#include "ui/dialogs/control_lookup.h"
#include "ui/dialogs/rate_limits.h"

namespace dialogs {

// Results of the exit confirmation: only kConfirmExit lets the main window quit.
inline constexpr int kConfirmExit = 0;
inline constexpr int kConfirmStay = 1;

// txtLimit shows the current download limit in KB/s; both options keep their
// normal font when hot, pushed or selected.
void FillConfirmControls(const ControlLookup& find, IRateLimits* limits);

// OK: with cbLimit selected a non-empty txtLimit becomes the download limit
// and the answer is kConfirmStay; with cbExit selected nothing is applied and
// the answer is kConfirmExit.
int ConfirmChoice(const ControlLookup& find, IRateLimits* limits);

}  // namespace dialogs
