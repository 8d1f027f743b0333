#include "ui/main/text_format.h"

namespace text_format_detail {

// utf8-merge: the player texts still carry wide "%ls" fields; once they are
// UTF-8 literals with "%s" fields this has nothing left to do.
std::string PlainStringFields(std::string_view format) {
  std::string plain;
  plain.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
      plain += "%%";
      ++i;
    } else if (format.compare(i, 3, "%ls") == 0) {
      plain += "%s";
      i += 2;
    } else {
      plain += format[i];
    }
  }
  return plain;
}

}  // namespace text_format_detail
