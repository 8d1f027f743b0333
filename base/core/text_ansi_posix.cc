#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/core/text.h"
#include "base/core/text_ansi.h"
#include "base/core/utf8.h"

const char* AnsiCodeset() {
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || !*codeset || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
      std::strcmp(codeset, "ASCII") == 0 || std::strcmp(codeset, "US-ASCII") == 0) {
    return "UTF-8";
  }
  return codeset;
}

// Converts UTF-8 to the locale's narrow encoding; a character it cannot hold
// becomes '?', and nothing of the input is silently dropped.
std::string Utf8ToAnsiCodePage(const std::string& utf8) {
  std::string result;
  if (utf8.empty()) return result;
  const char* codeset = AnsiCodeset();
  if (std::strcmp(codeset, "UTF-8") == 0) return utf8;
  iconv_t cd = iconv_open(codeset, "UTF-8");
  // iconv_open's documented failure value.
  if (cd == reinterpret_cast<iconv_t>(-1)) return result;  // NOLINT(performance-no-int-to-ptr)

  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  std::vector<char> buffer(inLeft * 4 + 16);
  while (inLeft > 0) {
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();
    std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    result.append(buffer.data(), buffer.size() - outLeft);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // A character the code page lacks: one '?' for the whole character (the
    // input is well-formed UTF-8 by now).
    result += '?';
    const std::size_t skip = DecodeUtf8(std::string_view(in, inLeft), 0).length;
    in += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  return result;
}
