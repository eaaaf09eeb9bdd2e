#include "rtl/KeepFreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>

#include <climits>
#endif

namespace rtl {

void KeepFreedMemory() {
#if defined(__GLIBC__)
  // The largest mapping threshold glibc takes (half its heap's size on 64 bits): blocks above
  // it, which no page buffer comes near, are still mapped apart.
  constexpr int kLargestMmapThreshold = 32 * 1024 * 1024;
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  mallopt(M_MMAP_THRESHOLD, kLargestMmapThreshold);
#endif
}

}  // namespace rtl
