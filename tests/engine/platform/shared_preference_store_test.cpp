// Several stores on one data folder, as several runs of the game: writes merge with what the
// database holds at commit time, a fresh folder opened by many processes at once is one healthy
// database, a full disk is reported and keeps the writes pending, and a lock held by another
// process never makes a frame wait.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/preference_committer.h"
#include "engine/platform/sqlite_preference_store.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::platform::MergeRule;
using engine::platform::SqlitePreferenceStore;

// "best*" keys keep the larger value, "best*_d" follow their "best*" key, the rest is replaced.
MergeRule testRule(std::string_view key) {
  // The "_d" test has to come before the plain "best" result, or a difficulty would be merged by
  // its own maximum instead of following its rank. For "best_1_d" the last two characters are cut
  // off and the rule names "best_1" as the key to follow, while "music" is simply replaced.
  if (!key.starts_with("best")) return MergeRule::replace();
  if (key.ends_with("_d")) return MergeRule::keepMax(std::string(key.substr(0, key.size() - 2)));
  return MergeRule::keepMax();
}

class SharedPreferenceStoreTest : public parking::testing::WorldFixture {
 protected:
  // Gives null after recording the failure, so callers that go on to use the store assert on it
  // first. The merge policy is set on each store separately, before it has anything to commit.
  std::unique_ptr<SqlitePreferenceStore> open() {
    auto store = SqlitePreferenceStore::open(folder_.path());
    EXPECT_TRUE(store.ok()) << store.error();
    if (!store.ok()) return nullptr;
    store.value()->setMergePolicy(testRule);
    return std::move(store).value();
  }

  // A file with "damaged" in its name would mean that some store took the database for broken and
  // moved it aside.
  bool hasDamagedCopy() const {
    for (const auto& e : fs::directory_iterator(folder_.path()))
      if (e.path().filename().string().find("damaged") != std::string::npos) return true;
    return false;
  }

  parking::testing::TempFolder folder_;
};

TEST_F(SharedPreferenceStoreTest, AWriteMergesWithWhatTheDatabaseHoldsAtCommitTime) {
  struct Pair {
    // An empty optional means that the key is not written, or, in the expected pair, that it must
    // be absent.
    std::optional<int32_t> rank, difficulty;
  };
  const struct {
    const char* name;
    Pair stored;  // what the other run committed after this one had loaded the store
    Pair mine;    // what this run writes afterwards
    Pair expected;
  } cases[] = {
      {"a worse rank does not replace a better one", {4, 1}, {3, 2}, {4, 1}},
      {"a better rank replaces a worse one, with its lower difficulty", {2, 2}, {3, 0}, {3, 0}},
      {"an equal rank at a higher difficulty raises the difficulty", {3, 1}, {3, 2}, {3, 2}},
      {"an equal rank at a lower difficulty changes nothing", {3, 2}, {3, 1}, {3, 2}},
      {"a first rank lands", {}, {1, 0}, {1, 0}},
      {"a worse rank lands nothing where the other run left no difficulty", {4, {}}, {2, 2}, {4, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder. The stores of the previous case were closed when its
    // loop body ended, so no connection still holds the files removed here.
    for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
    // Both stores are opened before either one writes. This run has therefore loaded an empty
    // store and can learn of the other run's values only while it commits.
    auto mine = open();
    auto other = open();
    ASSERT_TRUE(mine && other);
    if (c.stored.rank) other->setInt("best_1", *c.stored.rank);
    if (c.stored.difficulty) other->setInt("best_1_d", *c.stored.difficulty);
    ASSERT_TRUE(other->commitChanges().ok());

    // Every case fills both values of this pair, so the optionals can be dereferenced without a
    // check.
    mine->setInt("best_1", *c.mine.rank);
    mine->setInt("best_1_d", *c.mine.difficulty);
    ASSERT_TRUE(mine->commitChanges().ok());
    // The run's own copy shows the merged values too: it decides its next write on them.
    auto reopened = open();
    // The fallback -1 stands for an absent key on both sides of the comparison. In the last case
    // rank 2 loses against 4, so difficulty 2 must not land either, and reading it gives -1
    // although nothing was stored to compete with it.
    for (SqlitePreferenceStore* store : {mine.get(), reopened.get()}) {
      EXPECT_EQ(store->hasKey("best_1"), c.expected.rank.has_value());
      EXPECT_EQ(store->getInt("best_1", -1), c.expected.rank.value_or(-1));
      EXPECT_EQ(store->getInt("best_1_d", -1), c.expected.difficulty.value_or(-1));
    }
  }
}

TEST_F(SharedPreferenceStoreTest, SettingsGoToTheLastWriterAndDeletionsAlwaysApply) {
  auto first = open();
  auto second = open();
  first->setInt("music", 1);
  first->setInt("bestCard", 7);
  ASSERT_TRUE(first->commitChanges().ok());
  // This store was opened before the first one committed and never saw music = 1. Under the
  // replace rule the later commit wins all the same.
  second->setInt("music", 0);
  ASSERT_TRUE(second->commitChanges().ok());
  EXPECT_EQ(open()->getInt("music", -1), 0);

  // On its own this write would lose to the stored 7 under the keep-larger rule. The deletion that
  // follows takes its place and is applied without comparing values.
  second->setInt("bestCard", 1);
  second->deleteKey("bestCard");
  ASSERT_TRUE(second->commitChanges().ok());
  EXPECT_FALSE(open()->hasKey("bestCard"));
}

TEST_F(SharedPreferenceStoreTest, EightProcessesOpeningAFreshFolderAtOnceShareOneHealthyDatabase) {
  constexpr int kProcesses = 8;
  // The children block reading this pipe, and nothing is ever written to it. The read returns 0
  // only once every copy of the write end is closed, the parent's and those the children
  // inherited, so each child closes its own copy before it waits.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(gate[1]);
      char go = 0;
      if (read(gate[0], &go, 1) != 0) _exit(5);  // all start when the parent closes the gate
      // The child avoids the fixture's open(), since a gtest failure recorded here would not reach
      // the parent. It reports through its exit code instead: 3 for a failed open, 4 for a failed
      // commit and 5 for a broken gate.
      auto store = SqlitePreferenceStore::open(folder_.path());
      if (!store) {
        std::fprintf(stderr, "child %d: %s\n", i, store.error().c_str());
        _exit(3);
      }
      store.value()->setInt("run" + std::to_string(i), i);
      // _exit skips destructors, so the commit has to be made explicitly and its result becomes
      // the exit code.
      _exit(store.value()->commitChanges().ok() ? 0 : 4);
    }
    children.push_back(child);
  }
  close(gate[0]);
  close(gate[1]);
  // Waiting for all children before opening the store ensures that their commits are over when the
  // keys are counted.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_FALSE(hasDamagedCopy());
  auto store = open();
  ASSERT_TRUE(store);
  // Each child wrote a key of its own, so a lost commit or a database replaced by a late opener
  // shows up as a missing key.
  EXPECT_EQ(store->all().size(), static_cast<size_t>(kProcesses));
  for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(store->getInt("run" + std::to_string(i), -1), i);
}

// A file system that is full on request: SQLite's own file system with every write refused.
class FullDisk {
 public:
  // Copies SQLite's default file system, changes how files are opened and registers the copy as
  // the new default. Databases opened afterwards without naming a file system go through it, so
  // the object has to exist before the store is opened.
  FullDisk() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "full-disk";
    // SQLite allocates szOsFile bytes for each file it opens. The sum leaves room for the wrapper
    // and, directly behind it, for the base file's own structure.
    vfs_.szOsFile = base_->szOsFile + static_cast<int>(sizeof(File));
    vfs_.pAppData = this;
    vfs_.xOpen = &FullDisk::openFile;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Makes the original file system the default again, so that later tests do not reach a destroyed
  // object.
  ~FullDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  // Static because the write hook is a lambda without captures, turned into a plain function
  // pointer, and so cannot reach a FullDisk object.
  static inline std::atomic<bool> full{false};

 private:
  // The wrapped file follows the base file's own structure in the same allocation.
  struct File {
    // Has to stay the first member: SQLite passes around a sqlite3_file pointer, which the hooks
    // cast back to File.
    sqlite3_file header;
    sqlite3_file* real;
  };

  static int openFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FullDisk*>(vfs->pAppData);
    auto* wrapped = reinterpret_cast<File*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    // The base file system gets its own descriptor, not the copy, whose pAppData now points to
    // this class.
    int rc = self->base_->xOpen(self->base_, name, wrapped->real, flags, outFlags);
    if (rc != SQLITE_OK) {
      // Null methods tell SQLite that the open failed and that there is no file to close.
      file->pMethods = nullptr;
      return rc;
    }
    // Copying the base table keeps its version number, which tells SQLite which methods exist. The
    // entries are then replaced, because the base functions would take the wrapper for their own
    // structure.
    self->methods_ = *wrapped->real->pMethods;
    self->methods_.xClose = [](sqlite3_file* f) {
      File* w = reinterpret_cast<File*>(f);
      return w->real->pMethods->xClose(w->real);
    };
// The parameter list has to name the file f, since the body casts f to reach the wrapper. The
// parenthesised args are pasted behind the method name, so xRead becomes a call with (w->real, b,
// n, o). Looking up the methods through w->real lets each wrapper reach its own base file although
// the table is shared.
#define FORWARD(name, params, args) \
  self->methods_.name = [] params { File* w = reinterpret_cast<File*>(f); return w->real->pMethods->name args; }
    FORWARD(xRead, (sqlite3_file* f, void* b, int n, sqlite3_int64 o), (w->real, b, n, o));
    FORWARD(xTruncate, (sqlite3_file* f, sqlite3_int64 s), (w->real, s));
    FORWARD(xSync, (sqlite3_file* f, int flags), (w->real, flags));
    FORWARD(xFileSize, (sqlite3_file* f, sqlite3_int64* s), (w->real, s));
    FORWARD(xLock, (sqlite3_file* f, int l), (w->real, l));
    FORWARD(xUnlock, (sqlite3_file* f, int l), (w->real, l));
    FORWARD(xCheckReservedLock, (sqlite3_file* f, int* r), (w->real, r));
    FORWARD(xFileControl, (sqlite3_file* f, int op, void* a), (w->real, op, a));
    FORWARD(xSectorSize, (sqlite3_file* f), (w->real));
    FORWARD(xDeviceCharacteristics, (sqlite3_file* f), (w->real));
    FORWARD(xShmMap, (sqlite3_file* f, int p, int s, int e, void volatile** m), (w->real, p, s, e, m));
    FORWARD(xShmLock, (sqlite3_file* f, int o, int n, int fl), (w->real, o, n, fl));
    FORWARD(xShmUnmap, (sqlite3_file* f, int d), (w->real, d));
    FORWARD(xFetch, (sqlite3_file* f, sqlite3_int64 o, int n, void** p), (w->real, o, n, p));
    FORWARD(xUnfetch, (sqlite3_file* f, sqlite3_int64 o, void* p), (w->real, o, p));
#undef FORWARD
    self->methods_.xShmBarrier = [](sqlite3_file* f) {
      File* w = reinterpret_cast<File*>(f);
      w->real->pMethods->xShmBarrier(w->real);
    };
    // Only writes look at the flag. Reading, locking and syncing go on working, so the commit
    // fails at the point where a full disk would stop it.
    self->methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      if (full) return SQLITE_FULL;
      File* w = reinterpret_cast<File*>(f);
      return w->real->pMethods->xWrite(w->real, b, n, o);
    };
    file->pMethods = &self->methods_;
    return SQLITE_OK;
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

TEST_F(SharedPreferenceStoreTest, AFullDiskFailsTheCommitAndKeepsTheWritesForTheNextOne) {
  // Declared before the store, so it is destroyed after it: the store's connection must be closed
  // while the wrapping methods still exist.
  FullDisk disk;
  auto store = open();
  ASSERT_TRUE(store);
  store->setInt("best_2", 3);
  // The flag covers just this one commit. The store opened for the check below needs a working
  // disk.
  FullDisk::full = true;
  auto failed = store->commitChanges();
  FullDisk::full = false;
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find("full"), std::string::npos) << failed.error();
  EXPECT_TRUE(store->hasPendingChanges());
  EXPECT_FALSE(open()->hasKey("best_2"));

  // Nothing is set again before this commit, so the value read back afterwards can only come from
  // the write kept after the failure.
  ASSERT_TRUE(store->commitChanges().ok());
  EXPECT_EQ(open()->getInt("best_2"), 3);
}

TEST_F(SharedPreferenceStoreTest, ALockHeldByAnotherProcessNeverMakesTheFrameWait) {
  auto store = open();
  ASSERT_TRUE(store);
  engine::platform::PreferenceCommitter committer(*store);
  world().addSystem(&committer);

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((folder_ / SqlitePreferenceStore::kFileName).c_str(), &holder), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything. A second connection
  // in this process is enough to play the other process, because SQLite locks between connections.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->setInt("music", 1);
  const auto before = std::chrono::steady_clock::now();
  step(3);
  const auto waited = std::chrono::steady_clock::now() - before;
  // Far below the busy time-out of 2 s that the final commit waits for.
  EXPECT_LT(waited, std::chrono::milliseconds(500));
  // Together these two show that a commit was tried and put off: the write is still waiting, and
  // the reason was the lock.
  EXPECT_TRUE(store->hasPendingChanges());
  EXPECT_TRUE(store->lastCommitWasBusy());

  ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  step();
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(open()->getInt("music"), 1);
  // The committer is a local variable, so the world has to let go of it before it goes out of
  // scope.
  world().removeSystem(&committer);
}

}  // namespace
