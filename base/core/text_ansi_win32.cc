#include <windows.h>

#include <cstdio>
#include <string>

#include "base/core/text.h"
#include "base/core/text_ansi.h"

const char* AnsiCodeset() {
  static char name[16];
  std::snprintf(name, sizeof name, "CP%u", ::GetACP());
  return name;
}

std::string Utf8ToAnsiCodePage(const std::string& utf8) {
  if (utf8.empty()) return {};
  const std::wstring wide = Utf8ToWide(utf8);
  const int length = static_cast<int>(wide.size());
  // WideCharToMultiByte writes its default character ('?') for what the code
  // page lacks, one per character, as the other platform does.
  const int size =
      ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string ansi(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, ansi.data(), size, nullptr, nullptr);
  return ansi;
}
