#pragma once
// The persistent store of whole numbers by key (settings, progress, flags). The game reads and
// writes it through PreferenceStore::current(). Writes of a frame are committed together at the
// end of that frame (and at exit).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::runtime {
class Runtime;
}

namespace engine::platform {

// How a write meets the value that the store on disk holds when the write is committed: another
// process on the same data folder may have written the key since this one read it.
struct MergeRule {
  enum class Kind {
    Replace,  // the write replaces what is stored (the last writer wins)
    KeepMax,  // the write lands only when it is larger than what is stored
  };
  Kind kind = Kind::Replace;
  // KeepMax only: a key compared first. The pair (leader's value here, this write) must be
  // larger than the stored pair, so a value that belongs to another one moves with it.
  std::string leader;

  static MergeRule replace() { return {}; }
  static MergeRule keepMax(std::string leader = {}) { return {Kind::KeepMax, std::move(leader)}; }
  bool operator==(const MergeRule&) const = default;
};

// Chooses the merge rule of each key; the game knows its keys.
using MergePolicy = std::function<MergeRule(std::string_view key)>;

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
  // Makes the writes so far durable. Called at the end of every frame and at exit; it never
  // waits for another process, so a write that finds the store busy goes at a later commit.
  virtual void commit() = 0;
  // Deletions always apply; every other write follows the policy's rule for its key (Replace
  // without a policy). A store of one process only has nothing to merge with.
  virtual void setMergePolicy(MergePolicy) {}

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
