#pragma once
// One whole-number preference read from the store once and then kept: later reads come from the
// cache, so a value changed in the store behind its back is seen only after reset().
#include <cstdint>
#include <optional>
#include <string_view>

namespace game::data {

class CachedPreference {
 public:
  // `fallback` is what a missing key reads as.
  explicit constexpr CachedPreference(std::string_view key, int32_t fallback = 0) : key_(key), fallback_(fallback) {}

  std::string_view key() const { return key_; }
  // The cached value; on first use the stored value (the fallback when the key is missing).
  int32_t get();
  // Writes the store first, then the cache.
  void set(int32_t value);
  // Empties the cache (a new run).
  void reset() { value_.reset(); }
  bool cached() const { return value_.has_value(); }

 private:
  std::string_view key_;
  int32_t fallback_;
  std::optional<int32_t> value_;
};

}  // namespace game::data
