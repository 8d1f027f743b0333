// The form of a path that Win32 file calls take without the 260-character
// limit: absolute, backslashes only, "\\?\" (or "\\?\UNC\") in front. Only
// Win32 files include this header; a download or unpack tree easily goes
// deeper than the plain form allows.
#pragma once

#include <filesystem>
#include <string>

std::wstring LongWin32Path(const std::filesystem::path& path);
// The same for a UTF-8 name.
std::wstring LongWin32Path(const std::string& utf8Path);
