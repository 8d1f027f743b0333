#include <cwchar>
#include <cwctype>
#include <string>

#include "base/log/log_file.h"

// The log's wide dialect: %s/%c take wide arguments, %S/%C and %hs/%hc narrow
// ones, %I64 and %I32 size the integer. The C library reads %s as narrow, so every
// conversion is rewritten with explicit lengths.
std::wstring TranslateWideFormat(const wchar_t* format) {
  std::wstring out;
  if (!format) return out;
  for (const wchar_t* p = format; *p;) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    out += *p++;
    if (*p == L'%') {
      out += *p++;
      continue;
    }
    while (*p && std::wcschr(L"-+ #0", *p)) out += *p++;
    while (*p && (std::iswdigit(*p) || *p == L'*')) out += *p++;
    if (*p == L'.') {
      out += *p++;
      while (*p && (std::iswdigit(*p) || *p == L'*')) out += *p++;
    }
    std::wstring length;
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      length = L"ll";
      p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
      p += 3;
    } else if (p[0] == L'I') {
      length = L"z";
      p += 1;
    } else {
      while (*p && std::wcschr(L"hlLjzt", *p)) length += *p++;
    }
    if (!*p) break;
    wchar_t conversion = *p++;
    switch (conversion) {
      case L's':
      case L'c':
        out += (length == L"h") ? L"" : L"l";
        out += conversion;
        break;
      case L'S':
        out += L's';
        break;
      case L'C':
        out += L'c';
        break;
      default:
        out += length;
        out += conversion;
    }
  }
  return out;
}
