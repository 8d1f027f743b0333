// An open file, socket or lock as the operating system names it, passed through
// interfaces without the system's headers: a descriptor here, a HANDLE on
// Win32. Wide enough for either.
#pragma once

#include <cstdint>

using NativeHandle = std::intptr_t;

inline constexpr NativeHandle kNoNativeHandle = -1;
