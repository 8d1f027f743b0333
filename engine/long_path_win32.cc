#include "engine/long_path_win32.h"

#include <system_error>

std::wstring LongWin32Path(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  // "\\?\" turns off the system's own clean-up of "." and ".." and of
  // forward slashes, so the path is cleaned here first.
  std::wstring text = full.lexically_normal().wstring();
  for (wchar_t& c : text) {
    if (c == L'/') c = L'\\';
  }
  if (text.rfind(L"\\\\?\\", 0) == 0) return text;
  if (text.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + text.substr(2);
  if (text.size() >= 3 && text[1] == L':' && text[2] == L'\\') return L"\\\\?\\" + text;
  return text;
}
