// A scene file from text, with the prefabs it names expanded, built into the world.
#include <string>
#include <string_view>

#include "engine/scene/blueprint.h"
#include "engine/scene/scene_reader.h"
#include "fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parking::fuzz::setUpGameOnce();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = engine::scene::SceneReader::parseScene(text, "Scenes/fuzz.json");
  if (read && read.value().blueprint) read.value().blueprint->build();
  parking::fuzz::clearWorld();
  return 0;
}
