// Player texts with printf fields, filled in as UTF-8 text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

// Text arguments are UTF-8 (const char*); an unusable format gives "".
template <typename... Args>
std::string FormatText(std::string_view format, Args... args) {
  static_assert(!(std::is_floating_point_v<Args> || ...),
                "printf writes the locale's decimal comma: pass FormatFixed's text instead");
  const std::string terminated(format);
  const int size = std::snprintf(nullptr, 0, terminated.c_str(), args...);
  if (size < 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, terminated.c_str(), args...);
  return text;
}
