// Win32 hands pointers and handles over as integers: message parameters,
// window data, control ids. The one place they turn back (internal to the
// toolkit).
#pragma once

#include <cstdint>

namespace toolkit {

template <class T>
T FromWord(std::intptr_t word) {
  return reinterpret_cast<T>(word);  // NOLINT(performance-no-int-to-ptr): how Win32 passes them
}

}  // namespace toolkit
