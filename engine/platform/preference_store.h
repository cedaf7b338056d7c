#pragma once
// The persistent store of whole numbers by key (settings, progress, flags). The game reads and
// writes it through PreferenceStore::current(). Writes of a frame are committed together at the
// end of that frame (and at exit).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::runtime {
class Runtime;
}

namespace engine::platform {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual bool hasKey(std::string_view key) const = 0;
  // The stored value, or defaultValue when the key is missing.
  virtual int32_t getInt(std::string_view key, int32_t defaultValue = 0) const = 0;
  virtual void setInt(std::string_view key, int32_t value) = 0;
  virtual void deleteKey(std::string_view key) = 0;
  // Every key and value, sorted by key.
  virtual std::vector<std::pair<std::string, int32_t>> all() const = 0;
  // Makes the writes so far durable. Called at the end of every frame and at exit.
  virtual void commit() = 0;

  // The store of the runtime that exists (an in-memory one unless its options gave one).
  static PreferenceStore& current();

 private:
  friend class runtime::Runtime;
  static void setCurrent(PreferenceStore* store);
};

// A store that lives only as long as the process: tests, and runs without a data folder.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool hasKey(std::string_view key) const override;
  int32_t getInt(std::string_view key, int32_t defaultValue = 0) const override;
  void setInt(std::string_view key, int32_t value) override;
  void deleteKey(std::string_view key) override;
  std::vector<std::pair<std::string, int32_t>> all() const override;
  void commit() override {}
  void clear() { values_.clear(); }

 private:
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace engine::platform
