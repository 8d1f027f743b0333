// Sizes, speeds and remaining times as the main window shows them, as UTF-8 text.
// Every number is written with a decimal point whatever the desktop's locale
// (a player set to Russian would otherwise read "1,50 M").
#pragma once

#include <cstdint>
#include <string>

// "%.2f %s": the byte count divided by 1024 while it stays strictly above 1024.0
// (at most down to "P"), then the unit "", "K", "M", "G", "T" or "P". Callers
// append "B" or "B/s".
std::string FormatSize(std::int64_t bytes);

// value with exactly decimals digits after a point, rounded as printf's "%.*f"
// rounds, but independent of the locale: 37.25 -> "37.25", 1.5 -> "1.50".
std::string FormatFixed(double value, int decimals);

// "01小时02分05秒", "02分05秒" or "05秒": hours only when there are any, minutes
// only when there are hours or minutes; each field at least two digits.
std::string FormatDuration(std::int64_t seconds);
