// The layout language's own element names and the control kind each makes.
#pragma once

#include <memory>
#include <string_view>

#include "ui/toolkit/control.h"

namespace toolkit {

// A new control for a built-in element name ("Button", "TabLayout", ...), or
// null when the name is not one of them.
std::unique_ptr<Control> CreateBuiltInControl(std::string_view className);

}  // namespace toolkit
