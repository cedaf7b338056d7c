/*
 * Connects scene and prefab files to the scene manager and the resource table. Preparing a scene
 * finds its file, reads it into a blueprint and wraps that in a PreparedScene, whose build later
 * creates the objects. Prefabs are read in a similar way but become cached assets.
 */
#include "engine/scene/scene_file_source.h"

#include "engine/core/log.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resource_path.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_reader.h"

namespace engine::scene {
namespace {

class FileScene final : public PreparedScene {
 public:
  explicit FileScene(std::shared_ptr<const Blueprint> blueprint) : blueprint_(std::move(blueprint)) {}
  // No parent is passed, so the scene's roots have none.
  void build() override { blueprint_->build(); }

 private:
  std::shared_ptr<const Blueprint> blueprint_;
};

// Carries a read error to whoever asks for failure(); building it creates nothing.
class UnreadableScene final : public PreparedScene {
 public:
  explicit UnreadableScene(std::string reason) : reason_(std::move(reason)) {}
  void build() override {}
  std::string failure() const override { return reason_; }

 private:
  std::string reason_;
};

Resources::LoadResult loadPrefab(const std::filesystem::path& file, const std::string& path) {
  core::Result<SceneRead> read = SceneReader::readPrefab(file, path + ".json");
  if (!read) return Resources::LoadResult::failure(read.error());
  return std::make_shared<Prefab>(std::move(read->blueprint));
}

}  // namespace

std::string SceneFileSource::labelOf(const std::string& name) { return "Scenes/" + name + ".json"; }

std::optional<std::filesystem::path> SceneFileSource::locate(const std::string& name) {
  // A name that fails the path check is treated like a scene that does not exist, before it is
  // joined to any root.
  if (!checkResourcePath(name)) return std::nullopt;
  for (const std::filesystem::path& root : Resources::contentRoots()) {
    std::filesystem::path file = root / labelOf(name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

bool SceneFileSource::exists(const std::string& name) { return locate(name).has_value(); }

std::unique_ptr<PreparedScene> SceneFileSource::prepare(const std::string& name, std::atomic<float>& progress) {
  std::optional<std::filesystem::path> file = locate(name);
  // Null means that no file was found, whereas a file that was found but could not be read gives
  // an UnreadableScene with the reason.
  if (!file) return nullptr;
  core::Result<SceneRead> read = SceneReader::readScene(*file, labelOf(name), &progress);
  if (!read) return std::make_unique<UnreadableScene>(read.error());
  return std::make_unique<FileScene>(std::move(read->blueprint));
}

// Must run before the first scene or prefab is loaded from a file, since it registers both the
// loader and the scene source.
void registerSceneFiles() {
  Resources::registerLoader(Prefab::kAssetKind, {".json"}, loadPrefab);
  SceneManager::addSource(SceneFileSource::prepare, SceneFileSource::exists);
}

}  // namespace engine::scene
