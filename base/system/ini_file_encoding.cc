#include "base/system/ini_file_encoding.h"

#include "base/core/utf8.h"

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const DecodedCodePoint c = DecodeUtf8(bytes, at);
    if (!c.valid) return false;
    at += c.length;
  }
  return true;
}

std::string IniTextToUtf8(std::string_view bytes) {
  return IsValidUtf8(bytes) ? std::string(bytes) : GbkToUtf8(bytes);
}
