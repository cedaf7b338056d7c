/*
 * Sets glibc's allocation limits once per process and trims the heap after scene activations; with
 * another C library both do nothing.
 */
#include "engine/runtime/heap_trimmer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::runtime {

HeapTrimmer::HeapTrimmer() {
#if defined(__GLIBC__)
  static const bool configured = [] {
    // Fixed values also turn off the allocator's own adjustment of both.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
    return true;
  }();
  (void)configured;
#endif
}

void HeapTrimmer::afterFrame(uint64_t sceneActivations) {
  // Checked before the count, so a trim waits for the next call: counts 0, 1, 1 trim on the third.
  if (due_) {
    due_ = false;
    trimNow();
    ++trims_;
  }
  if (sceneActivations != seen_) {
    seen_ = sceneActivations;
    due_ = true;
  }
}

void HeapTrimmer::trimNow() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine::runtime
