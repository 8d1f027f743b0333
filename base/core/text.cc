#include "base/core/text.h"

#include <string>

#include "base/core/text_ansi.h"
#include "base/core/utf8.h"

namespace {

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Units of two bytes are UTF-16, wider ones hold whole characters.
template <typename Unit>
std::string ToUtf8(std::basic_string_view<Unit> text) {
  constexpr bool kUtf16 = sizeof(Unit) == 2;
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto unit = static_cast<char32_t>(text[i]);
    if (kUtf16) {
      unit &= 0xFFFF;
      if (IsHighSurrogate(unit) && i + 1 < text.size() &&
          IsLowSurrogate(static_cast<char32_t>(text[i + 1]) & 0xFFFF)) {
        const char32_t low = static_cast<char32_t>(text[++i]) & 0xFFFF;
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    // A lone surrogate or a value past U+10FFFF comes out as '?'.
    AppendUtf8(utf8, unit);
  }
  return utf8;
}

template <typename Unit>
std::basic_string<Unit> FromUtf8(std::string_view text) {
  constexpr bool kUtf16 = sizeof(Unit) == 2;
  std::basic_string<Unit> units;
  units.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const DecodedCodePoint c = DecodeUtf8(text, at);
    char32_t value = c.value;
    if (kUtf16 && value >= 0x10000) {
      value -= 0x10000;
      units.push_back(static_cast<Unit>(0xD800 + (value >> 10)));
      units.push_back(static_cast<Unit>(0xDC00 + (value & 0x3FF)));
    } else {
      units.push_back(static_cast<Unit>(value));
    }
    at += c.length;
  }
  return units;
}

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
  return ToUtf8(text);
}
std::wstring Utf8ToWide(std::string_view text) {
  return FromUtf8<wchar_t>(text);
}
std::string Utf16ToUtf8(std::u16string_view text) {
  return ToUtf8(text);
}
std::u16string Utf8ToUtf16(std::string_view text) {
  return FromUtf8<char16_t>(text);
}

std::string Utf8ToAnsi(std::string_view text) {
  return Utf8ToAnsiCodePage(RepairUtf8(text));
}

std::string WideToAnsi(std::wstring_view text) {
  return Utf8ToAnsiCodePage(WideToUtf8(text));
}
