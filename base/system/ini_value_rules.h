// What a value must avoid to read back as it was written, the part both
// platforms' profile readers share: they trim blanks at either end of a value.
#pragma once

#include <string_view>

// The blanks any reader's trimming may take, whatever its locale: the ASCII
// ones and Unicode's spaces and line separators.
bool IsUnicodeBlank(char32_t c);

// The first and the last character of a non-empty UTF-8 value (a malformed
// byte counts as one character).
struct ValueEnds {
  char32_t first;
  char32_t last;
};
ValueEnds EndsOf(std::string_view value);
