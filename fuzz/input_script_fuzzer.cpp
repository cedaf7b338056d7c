// An input script from text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/input_script.h"

// Hands the raw bytes to the script parser as text; the parsed result is dropped, since the
// parsing itself is what gets exercised.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)engine::input::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  return 0;
}
