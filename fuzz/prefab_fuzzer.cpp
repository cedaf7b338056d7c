// A prefab file from text, instantiated twice (the second copy is built from the stored tree).
#include <memory>
#include <string_view>

#include "engine/scene/blueprint.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_reader.h"
#include "fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parking::fuzz::setUpGameOnce();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = engine::scene::SceneReader::parsePrefab(text, "Prefabs/fuzz.json");
  if (read && read.value().blueprint) {
    engine::scene::Prefab prefab(std::move(read.value().blueprint));
    engine::scene::instantiate(prefab);
    engine::scene::instantiate(prefab);
  }
  parking::fuzz::clearWorld();
  return 0;
}
