/*
 * Takes the layer settings from the first content root that has the file and applies them to two
 * shared places, the names in core::Layers and the current PhysicsWorld, which must exist by then.
 * Both are reset only after the file has been read, so a failed read leaves them as they were.
 * Names are set before the pairs, because the pairs are looked up by name.
 */
#include "engine/physics/layer_settings.h"

#include <map>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/register_once.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/record_reader.h"
#include "engine/scene/resources.h"

namespace engine::physics {
namespace {

constexpr const char* kFile = "Settings/layers.json";

// The file as written: names by layer number, and pairs of layer names.
struct LayerFile {
  std::map<int, std::string> layers;
  std::vector<std::vector<std::string>> ignoredCollisions;
};

void registerType() {
  core::registerStruct<LayerFile>("LayerSettings")
      .field("layers", &LayerFile::layers)
      .field("ignoredCollisions", &LayerFile::ignoredCollisions);
}

void applyNames(const LayerFile& f, const std::string& label) {
  for (const auto& [index, name] : f.layers) {
    if (index < 0 || index >= core::Layers::kCount || name.empty()) {
      core::Log::error(label + ": layers." + std::to_string(index) + ": expected a layer from 0 to 31 and a name");
      continue;
    }
    core::Layers::setName(index, name);
  }
}

void applyIgnored(const LayerFile& f, const std::string& label) {
  for (size_t i = 0; i < f.ignoredCollisions.size(); ++i) {
    const std::vector<std::string>& pair = f.ignoredCollisions[i];
    // A list that does not hold exactly two names gives -1 for both, and so ends in the same error
    // as an unknown name.
    int a = pair.size() == 2 ? core::Layers::nameToLayer(pair[0]) : -1;
    int b = pair.size() == 2 ? core::Layers::nameToLayer(pair[1]) : -1;
    if (a < 0 || b < 0) {
      core::Log::error(label + ": ignoredCollisions[" + std::to_string(i) + "]: expected a pair of layer names");
      continue;
    }
    PhysicsWorld::current().ignoreLayerCollision(a, b, true);
  }
}

}  // namespace

core::Status LayerSettings::load(const std::filesystem::path& file, const std::string& label) {
  core::registerOnce<registerType>();
  core::Result<LayerFile> read = scene::RecordReader::load<LayerFile>(file, label);
  if (!read) return core::Status::failure(read.error());
  core::Layers::resetNames();
  // This also puts gravity back to its default, so a gravity of the game's own has to be set after
  // loading.
  PhysicsWorld::current().resetSettings();
  applyNames(read.value(), label);
  applyIgnored(read.value(), label);
  return core::okStatus();
}

void LayerSettings::loadFromContent() {
  for (const auto& root : scene::Resources::contentRoots()) {
    std::filesystem::path file = root / kFile;
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as absent instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    if (core::Status loaded = load(file, kFile); !loaded) {
      core::Log::error("[Physics]: " + loaded.error() + "; the built-in layers are used");
    }
    // Reached after a failed load too: a broken file in one root is not replaced by a good one in
    // a later root.
    return;
  }
  core::Log::error("[Physics]: no Settings/layers.json under the content roots");
}

}  // namespace engine::physics
