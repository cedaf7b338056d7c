/*
 * Keeps the pointer behind PreferenceStore::current() and implements the store in memory, a sorted
 * map whose order all() passes on.
 */
#include "engine/platform/preference_store.h"

#include "engine/core/missing_runtime.h"

namespace engine::platform {
namespace {
// Not owned: the store must stay alive while it is current.
PreferenceStore* currentStore = nullptr;
}

PreferenceStore& PreferenceStore::current() {
  if (!currentStore) core::missingRuntime("PreferenceStore");
  return *currentStore;
}

void PreferenceStore::setCurrent(PreferenceStore* store) { currentStore = store; }

bool MemoryPreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t MemoryPreferenceStore::getInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

// Lookups take a string_view directly, but operator[] needs a real string to insert.
void MemoryPreferenceStore::setInt(std::string_view key, int32_t value) { values_[std::string(key)] = value; }

void MemoryPreferenceStore::deleteKey(std::string_view key) {
  // Erased through the iterator, which avoids building a string; a missing key is ignored.
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::vector<std::pair<std::string, int32_t>> MemoryPreferenceStore::all() const {
  return {values_.begin(), values_.end()};
}

}  // namespace engine::platform
