// A downloaded picture: PNG or JPEG bytes decoded.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)engine::platform::Image::decode(std::span<const uint8_t>(data, size));
  return 0;
}
