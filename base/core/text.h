// Text conversions for the calls into the operating system that take wide
// text (wchar_t) or the "ANSI" code page; everywhere else text is UTF-8.
//
// wchar_t holds UTF-32 on this platform and UTF-16 (with surrogate pairs) on
// others; both are handled. Characters that cannot be written become '?' and
// malformed input becomes U+FFFD, one per stray byte or unit.
//
// On this platform the ANSI code page is the locale's narrow encoding; when the
// locale names plain ASCII (the "C" locale) UTF-8 is used instead, so Chinese
// text never degrades to question marks.
#pragma once

#include <string>
#include <string_view>

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);
std::string WideToAnsi(std::wstring_view text);
// UTF-16 whatever the width of wchar_t: what the wide calls take where wchar_t
// has two bytes.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// The iconv name of the ANSI code page in effect.
const char* AnsiCodeset();
