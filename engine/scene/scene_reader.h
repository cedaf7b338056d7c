#pragma once
// Reads scene and prefab files (JSON, docs/scene-format.md) into blueprints, checking every
// name and value against the registered component types, records and enums. Each problem is
// logged with file, object and field, and reading goes on with the default; only a missing
// file, invalid JSON, a file of the wrong shape or one past the limits below fails a read.
// Touches no world object, so it may run on a worker thread; prefabs and assets it names are
// loaded through Resources.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine::scene {

class Blueprint;

// A scene or prefab as read: its blueprint and how many problems were logged on the way.
struct SceneRead {
  std::shared_ptr<Blueprint> blueprint;
  int problems = 0;
};

class SceneReader {
 public:
  // Limits that no real file comes near (the content's largest scene is 120 KB, its deepest
  // nesting 5 objects and its largest scene 489 objects once its prefabs are placed); past them
  // a file is refused rather than let it exhaust the stack or memory.
  static constexpr size_t kMaxFileBytes = 16u << 20;
  static constexpr int kMaxDepth = 128;            // objects inside objects, prefab roots included
  static constexpr size_t kMaxObjects = 100'000;  // after prefab expansion

  // `label` names the file in messages ("Scenes/menu.json"). `progress`, when given, rises
  // towards 0.85 as the file is read and checked. The error names the file.
  static core::Result<SceneRead> readScene(const std::filesystem::path& file, const std::string& label,
                                           std::atomic<float>* progress = nullptr);
  static core::Result<SceneRead> readPrefab(const std::filesystem::path& file, const std::string& label);

  // The same from text already in memory.
  static core::Result<SceneRead> parseScene(std::string_view text, const std::string& label,
                                            std::atomic<float>* progress = nullptr);
  static core::Result<SceneRead> parsePrefab(std::string_view text, const std::string& label);
};

}  // namespace engine::scene
