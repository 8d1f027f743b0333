#include <malloc.h>

#include "base/system/heap_reuse.h"

void KeepFreedMemoryForReuse() {
  // Fixed values also end glibc's sliding of these limits, which follows the
  // largest block freed and let them fall back each time.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kFreeHeapKept));
}
