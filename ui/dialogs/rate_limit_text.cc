#include "ui/dialogs/rate_limit_text.h"

#include <cwctype>
#include <limits>

namespace dialogs {
namespace {

// The character at the start of text and the bytes it takes. The field's text
// is UTF-8 from the toolkit; a stray byte reads as a character of its own.
char32_t LeadingCharacter(std::string_view text, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > text.size()) length = 1;
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      length = 1;
      return lead;
    }
    value = (value << 6) | (byte(i) & 0x3F);
  }
  return value;
}

}  // namespace

std::int64_t ReadKbNumber(std::string_view text) {
  std::size_t at = 0;
  for (std::size_t length = 0; at < text.size(); at += length) {
    const char32_t character = LeadingCharacter(text.substr(at), length);
    // No blank lies beyond the first plane, and where wint_t has 16 bits
    // (Windows) such a character would be cut to another one.
    if (character > 0xFFFF || !std::iswspace(static_cast<wint_t>(character))) break;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

int KbToBytesPerSecond(std::int64_t kb) {
  if (kb <= 0) return 0;
  if (kb > kMaxLimitKb) kb = kMaxLimitKb;
  return static_cast<int>(kb * 1024);
}

std::string LimitToKbText(int bytesPerSecond) {
  return std::to_string(bytesPerSecond / 1024);
}

}  // namespace dialogs
