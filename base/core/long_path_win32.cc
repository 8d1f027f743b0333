#include "base/core/long_path_win32.h"

#include <system_error>

#include "base/core/utf8_path.h"

namespace {

std::wstring WithBackslashes(std::wstring text) {
  for (wchar_t& c : text) {
    if (c == L'/') c = L'\\';
  }
  return text;
}

}  // namespace

std::wstring LongWin32Path(const std::filesystem::path& path) {
  std::wstring given = WithBackslashes(path.native());
  // Already in the long form: the system takes it as it stands.
  if (given.rfind(L"\\\\?\\", 0) == 0) return given;
  // "\\?\" turns off the system's own clean-up of "." and "..", so the path
  // is cleaned here first.
  if (given.rfind(L"\\\\", 0) == 0) {
    const std::filesystem::path share(given.substr(2));
    return L"\\\\?\\UNC\\" + WithBackslashes(share.lexically_normal().native());
  }
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  std::wstring text = WithBackslashes(full.lexically_normal().native());
  if (text.size() >= 3 && text[1] == L':' && text[2] == L'\\') return L"\\\\?\\" + text;
  return text;
}

std::wstring LongWin32Path(const std::string& utf8Path) {
  return LongWin32Path(PathFromUtf8(utf8Path));
}
