// How dialog logic reaches its layout's controls: by name, null when the
// layout lacks one (the step for that control is then skipped). A live window
// passes its FindControl; tests pass a parsed layout document.
#pragma once

#include <functional>
#include <string_view>

#include "ui/toolkit/controls.h"

namespace dialogs {

using ControlLookup = std::function<toolkit::Control*(std::string_view name)>;

}  // namespace dialogs
