// Custom control types by class name. The layout builder asks the registry for
// element names it does not know itself; window code can also create a
// registered type by name and add it to a container.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/toolkit/control.h"

namespace toolkit {

using ControlFactory = std::function<std::unique_ptr<Control>()>;

// Registers (or replaces) the factory for a class name; process-wide and
// thread-safe. Typically called once at start-up by the custom type's module.
void RegisterControlType(std::string className, ControlFactory factory);
// A new control of a registered type, or null.
std::unique_ptr<Control> CreateRegisteredControl(std::string_view className);
bool IsControlTypeRegistered(std::string_view className);

}  // namespace toolkit
