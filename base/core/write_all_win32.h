// Writing a whole buffer to a Win32 file handle. Only Win32 files include this
// header.
#pragma once

#include <windows.h>

#include <string_view>

#include "base/core/outcome.h"

// Writes every byte of bytes to file, in pieces a single WriteFile takes. A
// failure carries the errno callers test for (ENOSPC for a full disk).
Outcome WriteAll(HANDLE file, std::string_view bytes);
