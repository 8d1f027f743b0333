#include "base/core/text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <vector>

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

// Converts UTF-8 to the locale's narrow encoding; a character it cannot hold
// becomes '?', and nothing of the input is silently dropped.
std::string ToAnsi(const std::string& utf8) {
  std::string result;
  if (utf8.empty()) return result;
  const char* codeset = AnsiCodeset();
  if (std::strcmp(codeset, "UTF-8") == 0) return utf8;
  iconv_t cd = iconv_open(codeset, "UTF-8");
  // iconv_open's documented failure value.
  if (cd == reinterpret_cast<iconv_t>(-1)) return result;  // NOLINT(performance-no-int-to-ptr)

  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  std::vector<char> buffer(inLeft * 4 + 16);
  while (inLeft > 0) {
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();
    std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    result.append(buffer.data(), buffer.size() - outLeft);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // A character the code page lacks: one '?' for the whole character (the
    // input is well-formed UTF-8 by now).
    result += '?';
    const std::size_t skip = DecodeUtf8(std::string_view(in, inLeft), 0).length;
    in += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  return result;
}

}  // namespace

const char* AnsiCodeset() {
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || !*codeset || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
      std::strcmp(codeset, "ASCII") == 0 || std::strcmp(codeset, "US-ASCII") == 0) {
    return "UTF-8";
  }
  return codeset;
}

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
  return ToAnsi(RepairUtf8(text));
}

std::string WideToAnsi(std::wstring_view text) {
  return ToAnsi(WideToUtf8(text));
}
