#include "base/core/text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

const char* CodesetFor(unsigned codePage) {
  return codePage == kCodePageUtf8 ? "UTF-8" : AnsiCodeset();
}

// Converts with iconv; an input unit that cannot be converted is skipped and the
// replacement written in its place, so no input is ever silently truncated.
template <typename In, typename Out>
std::basic_string<Out> Convert(const In* input, std::size_t count, const char* to, const char* from,
                               const std::basic_string<Out>& replacement, std::size_t inUnit) {
  std::basic_string<Out> result;
  if (count == 0) return result;
  iconv_t cd = iconv_open(to, from);
  // iconv_open's documented failure value.
  if (cd == reinterpret_cast<iconv_t>(-1)) return result;  // NOLINT(performance-no-int-to-ptr)

  char* in = reinterpret_cast<char*>(const_cast<In*>(input));
  std::size_t inLeft = count * sizeof(In);
  std::vector<char> buffer(inLeft * 4 + 16);
  while (inLeft > 0) {
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();
    std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    result.append(reinterpret_cast<const Out*>(buffer.data()),
                  (buffer.size() - outLeft) / sizeof(Out));
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: replace one input unit and go on.
    result += replacement;
    std::size_t skip = std::min(inUnit, inLeft);
    in += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  return result;
}

}  // namespace

const char* AnsiCodeset() {
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || !*codeset || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
      std::strcmp(codeset, "ASCII") == 0 || std::strcmp(codeset, "US-ASCII") == 0) {
    return "UTF-8";
  }
  return codeset;
}

std::string WideToMultiByte(std::wstring_view text, unsigned codePage) {
  return Convert<wchar_t, char>(text.data(), text.size(), CodesetFor(codePage), "WCHAR_T", "?",
                                sizeof(wchar_t));
}

std::wstring MultiByteToWide(std::string_view text, unsigned codePage) {
  return Convert<char, wchar_t>(text.data(), text.size(), "WCHAR_T", CodesetFor(codePage),
                                L"\xFFFD", 1);
}

std::string WideToUtf8(std::wstring_view text) {
  return WideToMultiByte(text, kCodePageUtf8);
}
std::wstring Utf8ToWide(std::string_view text) {
  return MultiByteToWide(text, kCodePageUtf8);
}
std::string Utf8ToAnsi(std::string_view text) {
  return WideToAnsi(Utf8ToWide(text));
}
std::string WideToAnsi(std::wstring_view text) {
  return WideToMultiByte(text, kCodePageAnsi);
}

std::string WideToAnsiString(const wchar_t* text) {
  if (!text) return std::string();
  std::string converted = WideToAnsi(text);
  return converted.substr(0, converted.find('\0'));
}
