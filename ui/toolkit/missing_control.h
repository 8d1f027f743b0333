// A window that asks its layout for a control the layout lacks has a fault a
// compiler cannot see (the names live in the layout files). The lookup still
// answers null, as the player's window must carry on, but it is reported.
#pragma once

#include <string_view>

namespace toolkit {

// layout: the window's skin file; name: the control asked for.
using MissingControlHandler = void (*)(std::string_view layout, std::string_view name);

// null restores the default, one line on stderr. Tests install a handler that
// fails the test. Set it before windows exist; it is read on the window thread.
void SetMissingControlHandler(MissingControlHandler handler);

void ReportMissingControl(std::string_view layout, std::string_view name);

}  // namespace toolkit
