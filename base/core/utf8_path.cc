#include "base/core/utf8_path.h"

std::filesystem::path PathFromUtf8(std::string_view text) {
  // char8_t text is UTF-8 by type, whatever the system's narrow encoding.
  const std::u8string bytes(text.begin(), text.end());
  return std::filesystem::path(bytes);
}

std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string bytes = path.u8string();
  return std::string(bytes.begin(), bytes.end());
}
