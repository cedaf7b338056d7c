#pragma once
// Resources by path: "UI/Global/fallback", "Prefabs/Cars/Common", "Fonts/...". Each asset kind
// (Texture, Material, Mesh, Font, AudioClip, Prefab, ...) registers a loader with the file
// extensions it reads; a path is looked up under every content root in order, and a loaded asset
// is kept until unloadUnused() finds nothing else holding it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/result.h"
#include "engine/core/routine.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::scene {

class Resources {
 public:
  // Reads the file and makes the asset, or says (naming the file) why the file is unusable.
  using LoadResult = core::Result<std::shared_ptr<core::Asset>>;
  using Loader = std::function<LoadResult(const std::filesystem::path& file, const std::string& path)>;
  // Makes an asset with no file behind it (built in code); consulted before the files.
  using Provider = std::function<std::shared_ptr<core::Asset>(const std::string& path)>;

  static void addContentRoot(const std::filesystem::path& root);
  static void clearContentRoots();
  static const std::vector<std::filesystem::path>& contentRoots();

  static void registerLoader(std::string kind, std::vector<std::string> extensions, Loader loader);
  static void registerProvider(std::string kind, Provider provider);
  // Whether a loader or a provider is registered for this kind.
  static bool hasLoader(std::string_view kind);

  // The asset of this kind at this path (without extension), or null. A file that is there but
  // cannot be loaded is logged with the loader's reason; a missing one is not.
  static std::shared_ptr<core::Asset> load(std::string_view kind, std::string_view path);
  template <class T>
  static std::shared_ptr<T> load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(load(T::kAssetKind, path));
  }
  // The file a kind and path resolve to, if any.
  static std::optional<std::filesystem::path> locate(std::string_view kind, std::string_view path);
  // Keeps an asset made in code under a path, as if it had been loaded.
  static void put(std::string_view kind, std::string_view path, std::shared_ptr<core::Asset> asset);

  // Forgets cached assets that nothing else holds.
  static void unloadUnused();
  // A routine that forgets them after the next frame's updates: by then that frame has begun and
  // emptied the 2D list, whose quads held the pictures the last frame drew.
  static core::Routine unloadUnusedNextFrame();
 private:
  friend class runtime::Runtime;
  // Forgets everything: loaders, providers, roots and the cache (the runtime, when it goes).
  static void reset();
};

}  // namespace engine::scene
