// The content files read as JSON: the first byte picks the reader, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/gui/font.h"
#include "engine/input/input_map.h"
#include "engine/render/content_reader.h"
#include "engine/vehicle/vehicle_setup_loader.h"
#include "fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Materials and fonts name textures and faces by resource path.
  parking::fuzz::setUpGameOnce();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: (void)engine::render::ContentReader::readMaterial(text, "fuzz"); break;
    case 1: (void)engine::render::ContentReader::readAnimationClip(text, "fuzz", "clip"); break;
    case 2: (void)engine::input::InputMap::parse(text, "fuzz"); break;
    case 3: (void)engine::vehicle::VehicleSetupLoader::parse(text, "fuzz"); break;
    default: (void)engine::gui::Font::fromJson(text, "fuzz"); break;
  }
  return 0;
}
