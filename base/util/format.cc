#include "base/util/format.h"

#include <charconv>
#include <cstdio>
#include <iterator>

namespace {

constexpr const char* kUnits[] = {"", "K", "M", "G", "T", "P"};
constexpr int kLastUnit = 5;

std::string Printf(const char* format, auto... args) {
  char buffer[128];
  const int n = std::snprintf(buffer, std::size(buffer), format, args...);
  return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

std::string FormatSize(std::int64_t bytes) {
  double value = static_cast<double>(bytes);
  int unit = 0;
  while (value > 1024.0 && unit < kLastUnit) {
    value /= 1024.0;
    ++unit;
  }
  return FormatFixed(value, 2) + " " + kUnits[unit];
}

std::string FormatFixed(double value, int decimals) {
  // to_chars never looks at the locale; the largest double in fixed notation
  // takes 309 digits before the point.
  char buffer[400];
  const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                          std::chars_format::fixed, decimals);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string FormatDuration(std::int64_t seconds) {
  const long long hours = seconds / 3600;
  const long long minutes = (seconds - 3600 * hours) / 60;
  const long long rest = seconds - 3600 * hours - 60 * minutes;
  if (hours != 0) return Printf("%02lld小时%02lld分%02lld秒", hours, minutes, rest);
  if (minutes != 0) return Printf("%02lld分%02lld秒", minutes, rest);
  return Printf("%02lld秒", rest);
}
