#include "ui/toolkit/tests/gui_support_win32.h"
