// Win32 failures as this code base reports failures. Only Win32 files include
// this header.
#pragma once

#include <string>

#include "base/core/outcome.h"

// winerror.h's ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack.
inline constexpr unsigned long kErrorDiskQuotaExceeded = 1295;

// The system's own text for a GetLastError() value, without the trailing line end.
std::string Win32ErrorText(unsigned long code);

// "<what>: <text>", carrying the errno value callers already test for (ENOSPC
// for a full disk, ENOENT, EACCES, EEXIST), or EIO for the rest.
Outcome FromWin32Error(const std::string& what, unsigned long code);

// The same for GetLastError() of the call that just failed.
Outcome FromLastWin32Error(const std::string& what);
