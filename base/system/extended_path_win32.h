// Names handed to the wide file calls of the Win32 files of this library.
#pragma once

#include <filesystem>
#include <string>

// The form of an absolute drive path that lifts the 260-character limit
// ("\\?\C:\..."), with forward slashes turned into backslashes, which that form
// does not translate. Other paths are only given backslashes.
inline std::wstring ExtendedPath(const std::filesystem::path& path) {
  std::wstring wide = path.wstring();
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\') wide.insert(0, L"\\\\?\\");
  return wide;
}
