/*
 * Fills the cache on the first read or on a write; a missing key is cached as its fallback.
 */
#include "game/data/cached_preference.h"

#include "engine/platform/preference_store.h"

namespace game::data {

using engine::platform::PreferenceStore;

int32_t CachedPreference::get() {
  if (!value_) value_ = PreferenceStore::current().getInt(key_, fallback_);
  return *value_;
}

void CachedPreference::set(int32_t value) {
  PreferenceStore::current().setInt(key_, value);
  value_ = value;
}

}  // namespace game::data
