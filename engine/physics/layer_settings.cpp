#include "engine/physics/layer_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/resources.h"

namespace engine::physics {
namespace {

using nlohmann::json;

bool fail(const std::filesystem::path& file, const std::string& why) {
  core::Log::error("[Physics]: " + file.string() + ": " + why);
  return false;
}

bool readNames(const json& layers, const std::filesystem::path& file) {
  if (!layers.is_object()) return fail(file, "\"layers\" must map layer numbers to names");
  for (const auto& [key, value] : layers.items()) {
    int index = -1;
    try {
      index = std::stoi(key);
    } catch (const std::exception&) {
      return fail(file, "layer \"" + key + "\" is not a number");
    }
    if (index < 0 || index >= core::Layers::kCount || !value.is_string()) {
      return fail(file, "layer \"" + key + "\" needs a number 0..31 and a name");
    }
    core::Layers::setName(index, value.get<std::string>());
  }
  return true;
}

bool readIgnored(const json& pairs, const std::filesystem::path& file) {
  if (!pairs.is_array()) return fail(file, "\"ignoredCollisions\" must be a list of layer-name pairs");
  for (const json& pair : pairs) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return fail(file, "every ignored collision is a pair of layer names");
    }
    int a = core::Layers::nameToLayer(pair[0].get<std::string>());
    int b = core::Layers::nameToLayer(pair[1].get<std::string>());
    if (a < 0 || b < 0) return fail(file, "unknown layer in " + pair.dump());
    PhysicsWorld::current().ignoreLayerCollision(a, b, true);
  }
  return true;
}

}  // namespace

bool LayerSettings::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return fail(file, "cannot be read");
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail(file, "is not a JSON object");
  core::Layers::resetNames();
  PhysicsWorld::current().resetSettings();
  bool ok = readNames(doc.value("layers", json::object()), file) &&
            readIgnored(doc.value("ignoredCollisions", json::array()), file);
  if (!ok) {
    core::Layers::resetNames();
    PhysicsWorld::current().resetSettings();
  }
  return ok;
}

bool LayerSettings::loadFromContent() {
  for (const auto& root : scene::Resources::contentRoots()) {
    std::filesystem::path file = root / "Settings" / "layers.json";
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return load(file);
  }
  core::Log::error("[Physics]: no Settings/layers.json under the content roots");
  return false;
}

}  // namespace engine::physics
