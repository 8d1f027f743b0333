// What the settings dialog does with its controls, apart from the window:
// fill them from the engine's limits when it opens, apply them on OK.
#pragma once

#include "ui/dialogs/control_lookup.h"
#include "ui/dialogs/rate_limits.h"

namespace dialogs {

// cbProxy gets the single no-proxy item (texts::kNoProxyItem), selected: the
// dialog shows the proxy section, but its fields are never read. txtSpeed /
// txtSpeed2 show the download / upload limits in KB/s ("0" without an engine).
void FillSettingControls(const ControlLookup& find, IRateLimits* limits);

// Hands each non-empty speed field to the engine in bytes per second; an
// empty field leaves its limit as it is. Nothing happens without an engine.
void ApplySettingControls(const ControlLookup& find, IRateLimits* limits);

}  // namespace dialogs
