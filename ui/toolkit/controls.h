// Every kind of control a layout can hold, for code that drives a window's
// controls by name (FindControl<Edit>("txtPath")).
#pragma once

#include "ui/toolkit/button.h"
#include "ui/toolkit/combo.h"
#include "ui/toolkit/container.h"
#include "ui/toolkit/control.h"
#include "ui/toolkit/edit.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/option.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/tab_layout.h"
