#include "base/util/format.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string_view>

namespace {

constexpr const wchar_t* kUnits[] = {L"", L"K", L"M", L"G", L"T", L"P"};
constexpr int kLastUnit = 5;

// Copies text into out as far as it fits, always terminated.
void CopyBounded(std::wstring_view text, wchar_t* out, std::size_t capacity) {
  if (!out || capacity == 0) return;
  const std::size_t n = std::min(text.size(), capacity - 1);
  std::wmemcpy(out, text.data(), n);
  std::wmemset(out + n, L'\0', capacity - n);
}

std::wstring Printf(const wchar_t* format, auto... args) {
  wchar_t buffer[128];
  const int n = std::swprintf(buffer, std::size(buffer), format, args...);
  return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<std::size_t>(n));
}

}  // namespace

std::wstring FormatSizeText(std::int64_t bytes) {
  double value = static_cast<double>(bytes);
  int unit = 0;
  while (value > 1024.0 && unit < kLastUnit) {
    value /= 1024.0;
    ++unit;
  }
  return Printf(L"%.2f %ls", value, kUnits[unit]);
}

wchar_t* FormatSize(std::int64_t bytes, wchar_t* out, std::size_t capacity) {
  CopyBounded(FormatSizeText(bytes), out, capacity);
  return out;
}

std::wstring FormatDurationText(std::int64_t seconds) {
  const long long hours = seconds / 3600;
  const long long minutes = (seconds - 3600 * hours) / 60;
  const long long rest = seconds - 3600 * hours - 60 * minutes;
  if (hours != 0) return Printf(L"%02lld小时%02lld分%02lld秒", hours, minutes, rest);
  if (minutes != 0) return Printf(L"%02lld分%02lld秒", minutes, rest);
  return Printf(L"%02lld秒", rest);
}

void FormatDuration(std::int64_t seconds, wchar_t* out, std::size_t capacity) {
  CopyBounded(FormatDurationText(seconds), out, capacity);
}
