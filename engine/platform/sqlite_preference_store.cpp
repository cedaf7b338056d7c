/*
 * Keeps whole-number preferences in an SQLite file and answers reads from a copy in memory.
 * Opening checks the file, creates or verifies its table and loads the rows; a file judged damaged
 * is moved aside once and a fresh one started. Setting and deleting change the copy and note the
 * key as pending. A commit writes the pending keys in one transaction, where merge rules compare
 * them with what the file holds now, and stored values that win are copied back into memory. The
 * commit of a frame does not wait for a lock, the last one in the destructor does.
 */
#include "engine/platform/sqlite_preference_store.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace engine::platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "[Preferences]: ";
// Another process (the prefs command) may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

using Values = std::map<std::string, int32_t, std::less<>>;
using RowHandler = std::function<bool(sqlite3_stmt*)>;

// Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool isBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// These codes say that the content itself is bad and lead to the file being moved aside. A lock, a
// full disk or a missing permission must not count, or a good file would be put away.
bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string columnText(sqlite3_stmt* s, int column) {
  // A NULL column gives a null pointer, read as empty text. The text belongs to SQLite and goes
  // away with the next step, hence the copy.
  const unsigned char* text = sqlite3_column_text(s, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string utcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The text takes 16 characters and the final zero, so 32 bytes are enough. It has no colons or
  // spaces, as it becomes part of a file name.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
  fs::path p = path;
  // += extends the file name itself; the / operator would make a child path.
  p += suffix;
  return p;
}

// A name next to `path` that no file has yet: an earlier damaged copy is never replaced.
fs::path damagedName(const fs::path& path) {
  // Two copies within one second share the stamp; the second gets "-2", the third "-3". The "-wal"
  // name is tested as well because a rename would replace an existing file.
  const fs::path base = withSuffix(path, ".damaged-" + utcStamp());
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(withSuffix(candidate, "-wal"), ec); ++n)
    candidate = withSuffix(base, "-" + std::to_string(n));
  return candidate;
}

// Moves the database with its journal files aside; the shared-memory index is rebuilt by
// SQLite and can go. A journal left behind would be replayed into the fresh database.
core::Result<fs::path> moveAside(const fs::path& path) {
  const fs::path target = damagedName(path);
  std::error_code ec;
  // The database goes first: if this fails, nothing has moved and the files still belong together.
  fs::rename(path, target, ec);
  if (ec) return core::Result<fs::path>::failure(ec.message());
  for (const char* journal : {"-wal", "-journal"}) {
    const fs::path from = withSuffix(path, journal);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(target, journal), ec);
    if (ec) return core::Result<fs::path>::failure("cannot move " + from.string() + ": " + ec.message());
  }
  fs::remove(withSuffix(path, "-shm"), ec);
  return target;
}

}  // namespace

// The open connection and its prepared statements; the store's only contact with SQLite.
struct SqlitePreferenceStore::Database {
  // Damaged makes the caller move the file aside and try once more; Failed leaves the file where
  // it is and reports the error.
  enum class Verdict { Usable, Damaged, Failed };
  struct Check {
    Verdict verdict;
    std::string message;
  };

  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* select = nullptr;

  ~Database() {
    // Statements go before their connection. SQLite ignores null in these calls, so an open that
    // stopped halfway is cleaned up the same way.
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_finalize(select);
    sqlite3_close_v2(handle);
  }

  // sqlite3_open_v2 leaves a null handle when it cannot allocate the connection.
  std::string lastError() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

  // Runs one statement, handing each row to `row` (which returns false to stop).
  int run(const char* sql, const RowHandler& row = {}) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql, -1, &s, nullptr);
    // rc stays SQLITE_OK both when the rows run out and when the handler stops early. Any other
    // step result becomes rc and ends the loop.
    while (rc == SQLITE_OK) {
      int step = sqlite3_step(s);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW)
        rc = step;
      else if (row && !row(s))
        break;
    }
    // Also ends a statement that was stopped before its last row, which would otherwise keep its
    // read lock.
    sqlite3_finalize(s);
    return rc;
  }

  Check failure(int rc, const std::string& what) {
    // Takes the text of the connection's latest error, so it must be called before anything else
    // runs on the connection.
    return {isDamage(rc) ? Verdict::Damaged : Verdict::Failed, what + lastError()};
  }

  Check open(const fs::path& path, Values& values) {
    // The handle is usually set even when this fails; the destructor closes it, and lastError()
    // reads the message from it.
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(rc, "cannot open " + path.string() + ": ");
    // The handle returns extended codes from here on, which is why isBusy and isDamage mask them.
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // SQLite falls back to reading when the file is write-protected. Refused here, because
    // otherwise the first commit would be the one to fail.
    if (sqlite3_db_readonly(handle, "main") == 1) return {Verdict::Failed, path.string() + " is read-only"};
    // The order matters: integrity comes first because the later steps may write to the file, and
    // the statements are prepared last because they do not compile without the table. The first
    // step that is not Usable ends the opening.
    for (auto step : {&Database::checkIntegrity, &Database::useWriteAheadLog, &Database::ensureSchema,
                      &Database::prepare}) {
      Check c = (this->*step)();
      if (c.verdict != Verdict::Usable) return c;
    }
    return loadValues(values);
  }

  Check checkIntegrity() {
    std::string first;
    // A sound database answers with the single row "ok", a broken one with a row for each problem;
    // the first is enough for the message.
    int rc = run("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
      first = columnText(s, 0);
      return false;
    });
    if (rc != SQLITE_OK) return failure(rc, "");
    if (first != "ok") return {Verdict::Damaged, "integrity check failed: " + first};
    return {Verdict::Usable, {}};
  }

  // A database with its table is only read. Otherwise the check and the creation of the table run
  // under the write lock, so that processes opening a fresh folder at once see either no table or
  // the finished one, never a half-made database.
  Check ensureSchema() {
    if (hasTable()) return checkSchema();
    // IMMEDIATE takes the write lock at the start. A second process waits here, up to the busy
    // timeout, and then finds the table finished by the first.
    int rc = run("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return failure(rc, "cannot lock the database: ");
    Check c = checkSchema();
    // A rejected layout is rolled back, and its own verdict is returned whatever the rollback
    // gives.
    rc = run(c.verdict == Verdict::Usable ? "COMMIT" : "ROLLBACK");
    if (rc != SQLITE_OK && c.verdict == Verdict::Usable) return failure(rc, "cannot create the prefs table: ");
    return c;
  }

  bool hasTable() {
    bool found = false;
    // An error here counts as no table; the locked path then meets the problem again and reports
    // it.
    run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", [&](sqlite3_stmt*) {
      found = true;
      return false;
    });
    return found;
  }

  // The table must be (key TEXT PRIMARY KEY, value INTEGER); an empty database gets it.
  Check checkSchema() {
    std::vector<std::string> columns;
    int rc = run("PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
      // Joins name, type and position in the primary key, where 0 means not part of it: the key
      // column gives "key TEXT 1".
      columns.push_back(columnText(s, 1) + " " + columnText(s, 2) + " " + std::to_string(sqlite3_column_int(s, 5)));
      return true;
    });
    if (rc != SQLITE_OK) return failure(rc, "");
    // table_info gives no rows, rather than an error, for a table that does not exist.
    if (columns.empty()) return createTable();
    if (columns.size() != 2 || !equalsNoCase(columns[0], "key TEXT 1") || !equalsNoCase(columns[1], "value INTEGER 0"))
      return {Verdict::Damaged, "the prefs table has an unexpected layout"};
    return {Verdict::Usable, {}};
  }

  Check createTable() {
    int tables = 0;
    // Counts every kind of schema object, indexes and views included. Any of them means that the
    // file is in use for something else, so no table is added to it.
    int rc = run("SELECT count(*) FROM sqlite_master", [&](sqlite3_stmt* s) {
      tables = sqlite3_column_int(s, 0);
      return false;
    });
    if (rc != SQLITE_OK) return failure(rc, "");
    if (tables > 0) return {Verdict::Damaged, "a database without a prefs table"};
    rc = run("CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER)");
    if (rc != SQLITE_OK) return failure(rc, "cannot create the prefs table: ");
    return {Verdict::Usable, {}};
  }

  // Write-ahead log: a commit is one append, and readers never wait for a writer. NORMAL syncing
  // keeps every commit through a crash of the process (the appended log is in the system's
  // cache); only a power cut may lose the newest ones. Switching a fresh database needs it to
  // itself for a moment, so a switch that finds it busy is tried again.
  Check useWriteAheadLog() {
    std::string mode;
    int rc = run("PRAGMA journal_mode", [&](sqlite3_stmt* s) {
      mode = columnText(s, 0);
      return false;
    });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    // Not in WAL mode yet: the busy code is set by hand to enter the loop below, which does the
    // switch. A database already in WAL mode skips it.
    if (rc == SQLITE_OK && !equalsNoCase(mode, "wal")) rc = SQLITE_BUSY;
    while (isBusy(rc) && std::chrono::steady_clock::now() < giveUp) {
      rc = run("PRAGMA journal_mode=WAL", [](sqlite3_stmt*) { return false; });
      // A short pause, so that waiting for the other process does not keep a core busy.
      if (isBusy(rc)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // This setting belongs to the connection, not to the file, so it is made at each opening.
    if (rc == SQLITE_OK) rc = run("PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return failure(rc, "cannot set up the database: ");
    return {Verdict::Usable, {}};
  }

  Check prepare() {
    // ON CONFLICT needs a unique key column, which the primary key checked before gives. The three
    // statements are compiled once and reused by write and read.
    int rc = sqlite3_prepare_v2(handle,
                                "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                -1, &upsert, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(handle, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    if (rc != SQLITE_OK) return failure(rc, "cannot prepare the preference store: ");
    return {Verdict::Usable, {}};
  }

  Check loadValues(Values& values) {
    bool allIntegers = true;
    std::string badKey;
    int rc = run("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
      // Read as 64 bits so that the range can be tested before narrowing: 2147483648 would
      // otherwise turn into a negative number.
      sqlite3_int64 v = sqlite3_column_int64(s, 1);
      // SQLite lets a row hold another type than its column declares, so both types are checked
      // row by row. The first bad row stops the loading; the values read until then are dropped
      // with the failed attempt.
      allIntegers = sqlite3_column_type(s, 0) == SQLITE_TEXT && sqlite3_column_type(s, 1) == SQLITE_INTEGER &&
                    v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
      if (!allIntegers)
        badKey = columnText(s, 0);
      else
        values[columnText(s, 0)] = static_cast<int32_t>(v);
      return allIntegers;
    });
    if (rc != SQLITE_OK) return failure(rc, "");
    if (!allIntegers) return {Verdict::Damaged, "the value of \"" + badKey + "\" is not a 32-bit integer"};
    return {Verdict::Usable, {}};
  }

  int write(const std::string& key, const std::optional<int32_t>& value) {
    // A missing value means that the key is to be deleted.
    sqlite3_stmt* s = value ? upsert : remove;
    // SQLITE_STATIC makes SQLite use the key's own bytes, so the key must live until the bindings
    // are cleared below.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) sqlite3_bind_int(s, 2, *value);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // Success of a step is SQLITE_DONE; it becomes SQLITE_OK so that callers test for one code.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // The stored value of `key` (nullopt when missing) into `value`.
  int read(const std::string& key, StoredValue& value) {
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select);
    // Taken before the reset, which discards the row.
    value = rc == SQLITE_ROW ? StoredValue(sqlite3_column_int64(select, 0)) : std::nullopt;
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

core::Result<std::unique_ptr<SqlitePreferenceStore>> SqlitePreferenceStore::open(const fs::path& dataFolder) {
  using OpenResult = core::Result<std::unique_ptr<SqlitePreferenceStore>>;
  core::Status folder = ensureWritableFolder(dataFolder);
  if (!folder) return OpenResult::failure("the data folder cannot be used: " + folder.error());
  const fs::path path = dataFolder / kFileName;
  // At most two rounds: damage in the first moves the file aside, damage in the second ends in
  // failure, so the loop cannot go on renaming files. Connection and values are new in each round.
  for (int attempt = 0;; ++attempt) {
    auto db = std::make_unique<Database>();
    Values values;
    Database::Check check = db->open(path, values);
    if (check.verdict == Database::Verdict::Usable)
      return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(path, std::move(db), std::move(values)));
    if (check.verdict == Database::Verdict::Failed || attempt > 0)
      return OpenResult::failure("cannot open the preference store " + path.string() + ": " + check.message);
    db.reset();  // closed before its file is renamed
    core::Result<fs::path> moved = moveAside(path);
    if (!moved)
      return OpenResult::failure("the preference store " + path.string() + " is damaged (" + check.message +
                                 ") and cannot be moved aside: " + moved.error());
    core::Log::error(std::string(kLogPrefix) + "The preference store " + path.string() + " cannot be read (" +
                     check.message + "); moved it to " + moved.value().string() +
                     " and starting with empty preferences.");
  }
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path path, std::unique_ptr<Database> db, Values values)
    : path_(std::move(path)), db_(std::move(db)), values_(std::move(values)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // The last chance to save, so it may wait for another writer up to the busy timeout. db_ is
  // still open here, as members are destroyed after this body; a failure can only be logged.
  core::Status status = commitChanges(Wait::Yes);
  if (!status)
    core::Log::error(std::string(kLogPrefix) + "Cannot save the preferences to " + path_.string() + ": " +
                     status.error());
}

bool SqlitePreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t SqlitePreferenceStore::getInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SqlitePreferenceStore::setInt(std::string_view key, int32_t value) {
  auto it = values_.find(key);
  // Setting the value a key already has queues nothing, so a game that repeats it each frame
  // causes no transaction.
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::string(key), value);
  // One entry a key: setting 6 and then 7 within a frame writes 7 alone.
  pending_.insert_or_assign(std::string(key), value);
}

void SqlitePreferenceStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // The empty value marks a deletion and replaces a write of the same key that is still waiting.
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

std::vector<std::pair<std::string, int32_t>> SqlitePreferenceStore::all() const {
  return {values_.begin(), values_.end()};
}

void SqlitePreferenceStore::commit() {
  core::Status status = commitChanges(Wait::No);
  // Returns before commitFailing_ is touched, so a busy frame neither logs nor ends a run of
  // failures.
  if (lastCommitBusy_) return;  // another process is writing: the next frame tries again
  // Logs the first failure of a run and stays quiet until a commit has succeeded, instead of
  // repeating the message every frame.
  if (!status && !commitFailing_)
    core::Log::error(std::string(kLogPrefix) + "Cannot save the preferences to " + path_.string() + ": " +
                     status.error());
  commitFailing_ = !status;
}

core::Status SqlitePreferenceStore::commitChanges(Wait wait) {
  lastCommitBusy_ = false;
  if (pending_.empty()) return core::okStatus();
  // With 0 a locked database answers busy at once, which keeps the frame from stalling.
  sqlite3_busy_timeout(db_->handle, wait == Wait::Yes ? kBusyTimeoutMs : 0);
  std::vector<std::pair<std::string, StoredValue>> kept;
  // The write lock is taken before the merge reads, so no other process can change a value between
  // its comparison and the write.
  int rc = db_->run("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = writePending(kept);
  if (rc == SQLITE_OK) rc = db_->run("COMMIT");
  if (rc != SQLITE_OK) {
    // Copied before the rollback, which would replace the connection's error text.
    std::string message = db_->lastError();
    // Autocommit is off only inside a transaction. It is on when BEGIN failed or when SQLite has
    // already rolled back by itself, and then ROLLBACK would be an error.
    if (!sqlite3_get_autocommit(db_->handle)) db_->run("ROLLBACK");
    lastCommitBusy_ = isBusy(rc);
    return core::Status::failure(message);
  }
  // Cleared only after COMMIT has succeeded; the failure path keeps the entries for the next try.
  pending_.clear();
  // Memory takes over the values that beat this process's writes. An empty one means that the file
  // lacks the key, so it leaves the copy as well.
  for (auto& [key, value] : kept) {
    if (value)
      values_.insert_or_assign(key, static_cast<int32_t>(*value));
    else
      values_.erase(key);
  }
  return core::okStatus();
}

// Inside the write transaction: every stored value a merge compares with is read before anything
// is written, then each write is applied or, when it loses its merge, the stored value is kept
// (listed in `kept` for the copy in memory).
int SqlitePreferenceStore::writePending(std::vector<std::pair<std::string, StoredValue>>& kept) {
  std::map<std::string, MergeRule, std::less<>> rules;
  std::map<std::string, StoredValue, std::less<>> stored;
  int rc = SQLITE_OK;
  for (const auto& [key, value] : pending_) {
    // Deletions do not ask the policy.
    MergeRule rule = value && policy_ ? policy_(key) : MergeRule::replace();
    if (rule.kind == MergeRule::Kind::Replace) continue;
    // The leader may be pending too. Were it written before this read, its new value would be
    // compared with itself, and the stored pair would be lost.
    for (const std::string& name : {key, rule.leader}) {
      if (name.empty() || stored.count(name) || rc != SQLITE_OK) continue;
      rc = db_->read(name, stored[name]);
    }
    rules.emplace(key, std::move(rule));
  }
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    auto rule = rules.find(it->first);
    // Only keys with a value were given a rule, so the dereference does not meet a deletion.
    if (rule != rules.end() && !winsMerge(it->first, *it->second, rule->second, stored)) {
      kept.emplace_back(it->first, stored[it->first]);
      continue;
    }
    rc = db_->write(it->first, it->second);
  }
  return rc;
}

// KeepMax: this process's (leader, value) against the stored pair; missing is below any value.
bool SqlitePreferenceStore::winsMerge(const std::string& key, int32_t value, const MergeRule& rule,
                                      const std::map<std::string, StoredValue, std::less<>>& stored) const {
  auto storedOf = [&](const std::string& name) {
    auto it = stored.find(name);
    return it == stored.end() ? StoredValue() : it->second;
  };
  StoredValue mineLeader, storedLeader;
  if (!rule.leader.empty()) {
    // Taken from the copy in memory, which already includes a leader set in this frame.
    auto it = values_.find(rule.leader);
    if (it != values_.end()) mineLeader = it->second;
    storedLeader = storedOf(rule.leader);
  }
  // Pairs compare the leader first: (3, 10) beats a stored (2, 50) but loses to (3, 50), and an
  // equal pair does not win. Without a leader both first parts are empty and the values decide.
  return std::pair(mineLeader, StoredValue(value)) > std::pair(storedLeader, storedOf(key));
}

}  // namespace engine::platform
