#include "ui/dialogs/rate_limit_text.h"

#include <cwctype>
#include <limits>

namespace dialogs {

std::int64_t ReadKbNumber(std::wstring_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) {
    negative = text[at] == L'-';
    ++at;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
    const int digit = text[at] - L'0';
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

int KbToBytesPerSecond(std::int64_t kb) {
  if (kb <= 0) return 0;
  if (kb > kMaxLimitKb) kb = kMaxLimitKb;
  return static_cast<int>(kb * 1024);
}

std::wstring LimitToKbText(int bytesPerSecond) {
  return std::to_wstring(bytesPerSecond / 1024);
}

}  // namespace dialogs
