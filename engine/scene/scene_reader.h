#pragma once
// Reads scene and prefab files (JSON, docs/scene-format.md) into blueprints, checking every
// name and value against the registered component types, records and enums. Each problem is
// logged with file, object and field, and reading goes on with the default; only a missing
// file, invalid JSON or a file of the wrong shape fails a read. Touches no world object, so it
// may run on a worker thread; prefabs and assets it names are loaded through Resources.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine::scene {

class Blueprint;

class SceneReader {
 public:
  struct Result {
    std::shared_ptr<Blueprint> blueprint;  // null when the read failed
    std::string error;                     // why it failed, naming the file
    int problems = 0;                      // validation errors logged
  };

  // `label` names the file in messages ("Scenes/menu.json"). `progress`, when given, rises
  // towards 0.85 as the file is read and checked.
  static Result readScene(const std::filesystem::path& file, const std::string& label,
                          std::atomic<float>* progress = nullptr);
  static Result readPrefab(const std::filesystem::path& file, const std::string& label);

  static Result parseScene(std::string_view text, const std::string& label, std::atomic<float>* progress = nullptr);
  static Result parsePrefab(std::string_view text, const std::string& label);
};

}  // namespace engine::scene
