// Writing a whole buffer to a file descriptor.
#pragma once

#include <string_view>

#include "base/core/outcome.h"

// Writes every byte of bytes to fd, retrying interrupted and short writes. A
// failure carries the errno of the write that failed.
Outcome WriteAll(int fd, std::string_view bytes);
