#include "danfe/motor/batch_memory.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace danfe::motor {

void KeepFreedMemoryForNextDocuments() {
#if defined(__GLIBC__)
  // Free memory at the top of the heap is given back only past this size.
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

}  // namespace danfe::motor
