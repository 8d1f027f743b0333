#include <windows.h>

#include <string>

#include "base/core/text.h"
#include "base/system/ini_file_encoding.h"

std::string GbkToUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Code page 936 is GBK whatever the system's own code page is. Without
  // MB_ERR_INVALID_CHARS the converter replaces what is no GBK instead of
  // refusing the whole text.
  constexpr UINT kGbk = 936;
  const int length = static_cast<int>(bytes.size());
  const int size = ::MultiByteToWideChar(kGbk, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(kGbk, 0, bytes.data(), length, wide.data(), size);
  return WideToUtf8(wide);
}
