// Text conversions between wide text (wchar_t), UTF-8 and the "ANSI" code page.
//
// On this platform the ANSI code page is the locale's narrow encoding; when the
// locale names plain ASCII (the "C" locale) UTF-8 is used instead, so Chinese
// text never degrades to question marks. Unmappable characters become '?' and
// malformed input becomes U+FFFD, like the system converters do.
#pragma once

#include <string>
#include <string_view>

// Code page identifiers as the callers know them.
inline constexpr unsigned kCodePageAnsi = 0;
inline constexpr unsigned kCodePageUtf8 = 65001;

std::string WideToMultiByte(std::wstring_view text, unsigned codePage);
std::wstring MultiByteToWide(std::string_view text, unsigned codePage);

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);
std::string WideToAnsi(std::wstring_view text);
// A null argument gives the empty string; otherwise the text up to its first zero.
std::string WideToAnsiString(const wchar_t* text);

// The iconv name of the ANSI code page in effect.
const char* AnsiCodeset();
