#include "base/system/ini_value_rules.h"

#include <cstddef>

#include "base/core/utf8.h"

bool IsUnicodeBlank(char32_t c) {
  switch (c) {
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U' ':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

ValueEnds EndsOf(std::string_view value) {
  const DecodedCodePoint first = DecodeUtf8(value, 0);
  // The last character: the one whose bytes end the text.
  DecodedCodePoint last = first;
  for (std::size_t at = first.length; at < value.size(); at += last.length)
    last = DecodeUtf8(value, at);
  return {first.value, last.value};
}
