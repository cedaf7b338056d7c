#pragma once
// Gives the memory that loading a scene used and let go of (file buffers, parsed scene text,
// decoded pictures the GPU now holds) back to the system: the allocator keeps freed memory for
// later allocations otherwise, and a scene load frees far more than a frame allocates again.
#include <cstdint>

namespace engine::runtime {

class HeapTrimmer {
 public:
  // Sets the allocator's policy for the process, once: blocks from kLargeBlockBytes up get
  // mappings of their own, which go back to the system when freed. The allocator would otherwise
  // raise that limit to the largest block freed so far (the GPU copy of a picture, a frame's
  // pixels), after which such blocks come from the heap and their memory stays there when
  // freed.
  HeapTrimmer();
  static constexpr int kLargeBlockBytes = 256 * 1024;

  // After each frame with the number of scenes activated so far: trims at the end of the first
  // frame that drew a newly activated scene (its pictures reach the GPU in that frame).
  void afterFrame(uint64_t sceneActivations);
  uint64_t trims() const { return trims_; }

  // Returns the free memory at the top of the heap and of every allocator arena to the system.
  static void trimNow();

 private:
  uint64_t seen_ = 0;
  bool due_ = false;
  uint64_t trims_ = 0;
};

}  // namespace engine::runtime
