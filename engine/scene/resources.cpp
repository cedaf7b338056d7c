/*
 * Keeps one process-wide table of content roots, asset kinds and cached assets behind a single
 * lock. A load asks the cache first, then the kind's providers, then its loader with the file that
 * locate finds, and stores what it gets.
 */
#include "engine/scene/resources.h"

#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/scene/resource_path.h"

namespace engine::scene {
namespace {

struct KindEntry {
  std::vector<std::string> extensions;
  Resources::Loader loader;
  std::vector<Resources::Provider> providers;
};

// The mutex is recursive because load calls locate while holding it, and a loader or provider may
// itself load further assets. The cache key is kind and path together, so two kinds can share a
// path.
struct State {
  std::recursive_mutex mutex;
  std::vector<std::filesystem::path> roots;
  std::map<std::string, KindEntry, std::less<>> kinds;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<core::Asset>> cache;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

// Roots are searched in the order they were added; adding one again does not change its place.
void Resources::addContentRoot(const std::filesystem::path& root) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& r : s.roots) {
    if (r == root) return;
  }
  s.roots.push_back(root);
}

void Resources::clearContentRoots() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.roots.clear();
}

const std::vector<std::filesystem::path>& Resources::contentRoots() { return state().roots; }

void Resources::registerLoader(std::string kind, std::vector<std::string> extensions, Loader loader) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Registering a kind again replaces its extensions and loader but keeps its providers.
  KindEntry& e = s.kinds[kind];
  e.extensions = std::move(extensions);
  e.loader = std::move(loader);
}

void Resources::registerProvider(std::string kind, Provider provider) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.kinds[kind].providers.push_back(std::move(provider));
}

bool Resources::hasLoader(std::string_view kind) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto k = s.kinds.find(kind);
  // A kind registered only through a provider has an entry with an empty loader, so both are
  // checked.
  return k != s.kinds.end() && (k->second.loader || !k->second.providers.empty());
}

std::optional<std::filesystem::path> Resources::locate(std::string_view kind, std::string_view path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto k = s.kinds.find(kind);
  if (k == s.kinds.end() || !checkResourcePath(path)) return std::nullopt;
  // An earlier root wins over an earlier extension: with roots A and B and extensions .x and .y,
  // A's .y file is found before B's .x file.
  for (const auto& root : s.roots) {
    for (const std::string& ext : k->second.extensions) {
      std::filesystem::path file = root / (std::string(path) + ext);
      // With an error code the check does not throw on a file system error; the candidate just
      // counts as absent.
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec)) return file;
    }
  }
  return std::nullopt;
}

std::shared_ptr<core::Asset> Resources::load(std::string_view kind, std::string_view path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto key = std::make_pair(std::string(kind), std::string(path));
  auto cached = s.cache.find(key);
  if (cached != s.cache.end()) return cached->second;
  auto k = s.kinds.find(kind);
  if (k == s.kinds.end()) return nullptr;
  std::shared_ptr<core::Asset> asset;
  for (const auto& provider : k->second.providers) {
    asset = provider(key.second);
    if (asset) break;
  }
  if (!asset && k->second.loader) {
    if (auto file = locate(kind, path)) {
      LoadResult loaded = k->second.loader(*file, key.second);
      if (!loaded) {
        core::Log::error(loaded.error());
        // A failure is not cached, so the next load of this path tries the file again.
        return nullptr;
      }
      asset = std::move(loaded).value();
    }
  }
  if (!asset) return nullptr;
  if (asset->name().empty()) asset->setName(key.second);
  s.cache[key] = asset;
  return asset;
}

void Resources::put(std::string_view kind, std::string_view path, std::shared_ptr<core::Asset> asset) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (asset && asset->name().empty()) asset->setName(std::string(path));
  s.cache[{std::string(kind), std::string(path)}] = std::move(asset);
}

void Resources::unloadUnused() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // A count of one is the cache's own reference. An asset held by another cached asset goes only
  // once that holder has been erased, which may take a second call.
  std::erase_if(s.cache, [](const auto& entry) { return entry.second.use_count() <= 1; });
}

core::Routine Resources::unloadUnusedNextFrame() {
  co_await core::nextFrame();
  unloadUnused();
}

void Resources::reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.cache.clear();
  s.kinds.clear();
  s.roots.clear();
}

}  // namespace engine::scene
