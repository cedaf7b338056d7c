#pragma once
// Scenes from files: SceneManager::loadScene("menu") reads Scenes/menu.json from the first
// content root that has it. Reading and checking happen in the preparation step (possibly on a
// worker thread); building happens on the game thread.
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/scene_manager.h"

namespace engine::scene {

class SceneFileSource {
 public:
  // Resource path of a scene's file ("Scenes/menu.json"), as messages name it.
  static std::string labelOf(const std::string& name);
  static std::optional<std::filesystem::path> locate(const std::string& name);
  static bool exists(const std::string& name);
  // The read scene; when the file cannot be read, a prepared scene carrying only the reason.
  static std::unique_ptr<PreparedScene> prepare(const std::string& name, std::atomic<float>& progress);
};

// Makes scene and prefab files loadable: the scene source for SceneManager and the "Prefab"
// loader (".json" under the content roots) for Resources. The runtime calls it when it is made.
void registerSceneFiles();

}  // namespace engine::scene
