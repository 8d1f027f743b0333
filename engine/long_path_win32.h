// The form of a path that Win32 file calls take without the 260-character
// limit: absolute, backslashes only, "\\?\" (or "\\?\UNC\") in front. Only
// the engine's Win32 files include this header.
#pragma once

#include <filesystem>
#include <string>

std::wstring LongWin32Path(const std::filesystem::path& path);
