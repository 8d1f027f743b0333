#include <errno.h>
#include <iconv.h>

#include <vector>

#include "base/core/utf8.h"
#include "base/system/ini_file_encoding.h"

std::string GbkToUtf8(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  // iconv_open's documented failure value.
  if (cd == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
    return RepairUtf8(bytes);
  std::string out;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::vector<char> buffer(inLeft * 3 + 16);
  while (inLeft > 0) {
    char* to = buffer.data();
    std::size_t toLeft = buffer.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &to, &toLeft);
    out.append(buffer.data(), buffer.size() - toLeft);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // A byte that starts no GBK character (or a cut one at the end): one
    // replacement character for it, then on with the next byte.
    AppendUtf8(out, 0xFFFD);
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  return out;
}
