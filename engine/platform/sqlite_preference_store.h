#pragma once
// The preference store on disk: an SQLite database "prefs.sqlite" in the data folder. Reads come
// from a copy in memory; writes change the copy at once and reach the database, all in one
// transaction, at the next commit (the end of the frame, and when the store closes). Several
// processes may share the database: each write is merged with what the database holds at commit
// time, by the rule the merge policy gives its key.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/preference_store.h"
#include "engine/core/result.h"

namespace engine::platform {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens the store in `dataFolder`, creating the folder and the database when missing (safe
  // while other processes open the same folder). A file that is not a readable store is moved
  // aside ("prefs.sqlite.damaged-<UTC time>") with one error line, and the store starts empty.
  // Fails (with a message) when the folder cannot be made or written, or the database cannot be
  // opened for another reason.
  static core::Result<std::unique_ptr<SqlitePreferenceStore>> open(const std::filesystem::path& dataFolder);

  // Commits what is still pending, waiting for the write lock up to the busy time-out.
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  bool hasKey(std::string_view key) const override;
  int32_t getInt(std::string_view key, int32_t defaultValue = 0) const override;
  void setInt(std::string_view key, int32_t value) override;
  void deleteKey(std::string_view key) override;
  std::vector<std::pair<std::string, int32_t>> all() const override;
  // Never waits: while another process holds the write lock the writes stay pending for the next
  // commit. Logs any other failure (once until a commit works again); those writes stay pending too.
  void commit() override;
  void setMergePolicy(MergePolicy policy) override { policy_ = std::move(policy); }

  enum class Wait { No, Yes };
  // The commit, telling whether the pending writes reached the database. With Wait::No it gives
  // up at once when the write lock is taken; with Wait::Yes it waits up to the busy time-out.
  // A write that loses its merge leaves the stored value in the copy in memory.
  core::Status commitChanges(Wait wait = Wait::Yes);
  bool hasPendingChanges() const { return !pending_.empty(); }
  // The last commit found the write lock taken.
  bool lastCommitWasBusy() const { return lastCommitBusy_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  struct Database;

  // A stored value as read back for merging; missing is below every value.
  using StoredValue = std::optional<int64_t>;

  SqlitePreferenceStore(std::filesystem::path path, std::unique_ptr<Database> db,
                        std::map<std::string, int32_t, std::less<>> values);
  int writePending(std::vector<std::pair<std::string, StoredValue>>& kept);
  bool winsMerge(const std::string& key, int32_t value, const MergeRule& rule,
                 const std::map<std::string, StoredValue, std::less<>>& stored) const;

  std::filesystem::path path_;
  std::unique_ptr<Database> db_;
  std::map<std::string, int32_t, std::less<>> values_;
  // Key -> new value, or nullopt for a deletion.
  std::map<std::string, std::optional<int32_t>, std::less<>> pending_;
  MergePolicy policy_;
  bool commitFailing_ = false;
  bool lastCommitBusy_ = false;
};

}  // namespace engine::platform
