// Sizes, speeds and remaining times as the main window shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// "%.2f %s": the byte count divided by 1024 while it stays strictly above 1024.0
// (at most down to "P"), then the unit "", "K", "M", "G", "T" or "P". Callers
// append "B" or "B/s". Writes at most capacity characters, terminator included,
// and returns out.
wchar_t* FormatSize(std::int64_t bytes, wchar_t* out, std::size_t capacity);
std::wstring FormatSizeText(std::int64_t bytes);

// "01小时02分05秒", "02分05秒" or "05秒": hours only when there are any, minutes
// only when there are hours or minutes; each field at least two digits.
void FormatDuration(std::int64_t seconds, wchar_t* out, std::size_t capacity);
std::wstring FormatDurationText(std::int64_t seconds);

// Fixed buffers know their own capacity.
template <std::size_t N>
wchar_t* FormatSize(std::int64_t bytes, wchar_t (&out)[N]) {
  return FormatSize(bytes, out, N);
}
template <std::size_t N>
void FormatDuration(std::int64_t seconds, wchar_t (&out)[N]) {
  FormatDuration(seconds, out, N);
}
