/*
 * Checks the preference store on a single data folder: reading and writing keys, what survives
 * closing or a killed process, and what happens when the database file cannot be used. Writes stay
 * pending in the store until a commit, which comes from an explicit call, from the frame's
 * committer or from closing the store. A second store opened on the same folder serves as the
 * witness of what really reached the disk. A file with unusable content is moved aside and
 * replaced by an empty database, while a path that cannot be opened at all is reported as an error
 * and left alone.
 */
#include "engine/platform/sqlite_preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/preference_committer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace engine::platform;
using engine::core::LogCapture;
using engine::core::LogLevel;
using Values = std::vector<std::pair<std::string, int32_t>>;

class SqlitePreferenceStoreTest : public parking::testing::WorldFixture {
 protected:
  std::unique_ptr<SqlitePreferenceStore> open() {
    auto store = SqlitePreferenceStore::open(folder_.path());
    EXPECT_TRUE(store.ok()) << store.error();
    return store.ok() ? std::move(store).value() : nullptr;
  }

  fs::path dbPath() const { return folder_ / SqlitePreferenceStore::kFileName; }

  // Names ending in "-wal" are skipped, since SQLite's write-ahead log may be moved along with its
  // database and would otherwise be counted as a second copy.
  std::vector<fs::path> damagedCopies() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder_.path()))
      if (e.path().filename().string().starts_with("prefs.sqlite.damaged-") &&
          !e.path().filename().string().ends_with("-wal"))
        found.push_back(e.path());
    return found;
  }

  // Writes a database by hand, as a damaged or foreign file would look.
  void writeDatabase(const char* sql) {
    // The connection is closed at the end, so the store under test meets a finished file that
    // nobody else holds open. The message stays null on success, which sqlite3_free accepts.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  parking::testing::TempFolder folder_;
};

TEST_F(SqlitePreferenceStoreTest, SetGetHasDeleteAndSortedList) {
  auto store = open();
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->hasKey("_io_LC"));
  EXPECT_EQ(store->getInt("_io_LC"), 0);
  EXPECT_EQ(store->getInt("_io_LC", 7), 7);
  store->setInt("_io_LC", 3);
  store->setInt("FirstStart", 1);
  store->setInt("sysConsent", 0);
  store->setInt("_io_LC", 4);
  EXPECT_TRUE(store->hasKey("sysConsent"));
  EXPECT_EQ(store->getInt("_io_LC", 7), 4);
  store->deleteKey("FirstStart");
  store->deleteKey("never-set");
  EXPECT_FALSE(store->hasKey("FirstStart"));
  // The list is sorted by key, not by the order of writing, and holds the last value set, 4 rather
  // than 3. Deleting a key that was never set left no trace.
  EXPECT_EQ(store->all(), (Values{{"_io_LC", 4}, {"sysConsent", 0}}));
}

TEST_F(SqlitePreferenceStoreTest, ValuesAndDeletionsSurviveReopening) {
  // Listed in key order, because the whole list is compared with the sorted result of all(); "min"
  // comes before "minus one" as its prefix.
  const Values edges = {{"max", std::numeric_limits<int32_t>::max()},
                        {"min", std::numeric_limits<int32_t>::min()},
                        {"minus one", -1},
                        {"zero", 0}};
  {
    auto store = open();
    for (const auto& [key, value] : edges) store->setInt(key, value);
    store->setInt("gone", 5);
    // Commits first, so that the deletion has to remove a stored row and not merely cancel a
    // pending write.
    store->commit();
    store->deleteKey("gone");
  }  // closing commits the deletion
  auto reopened = open();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->all(), edges);
}

TEST_F(SqlitePreferenceStoreTest, WritesReachTheDatabaseAtTheEndOfTheFrame) {
  auto store = open();
  PreferenceCommitter committer(*store);
  world().addSystem(&committer);
  store->setInt("_io_set_Music", 1);
  store->setInt("_io_set_Quality", 2);
  EXPECT_TRUE(store->hasPendingChanges());
  step();
  EXPECT_FALSE(store->hasPendingChanges());
  auto reader = open();  // a second connection sees only what was committed
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->all(), (Values{{"_io_set_Music", 1}, {"_io_set_Quality", 2}}));
  world().removeSystem(&committer);
}

// The child commits through a normal frame, reports through the pipe and is then killed, so no
// destructor gets the chance to commit for it.
TEST_F(SqlitePreferenceStoreTest, CommittedValueSurvivesAKilledProcess) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = SqlitePreferenceStore::open(folder_.path());
    if (!store) _exit(3);
    PreferenceCommitter committer(*store.value());
    engine::core::World::current().addSystem(&committer);
    store.value()->setInt("Survivor", 42);
    engine::core::World::current().frame(1.0f / 60.0f);
    store.value()->setInt("Uncommitted", 7);  // may or may not be there after the kill
    // The byte is sent only after the frame has run, so the parent cannot kill the child before
    // the commit.
    if (write(ready[1], "k", 1) != 1) _exit(4);
    // Keeps the child alive until the signal comes and stops it from returning into the test
    // runner as a second copy.
    for (;;) pause();
  }
  // Without closing the parent's write end, the read below would block forever if the child exited
  // early; now it returns 0 and the assertion fails.
  close(ready[1]);
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1) << "the child did not get to commit";
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto reopened = open();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->getInt("Survivor"), 42);
}

TEST_F(SqlitePreferenceStoreTest, UnreadableDatabaseIsMovedAsideAndTheStoreStartsEmpty) {
  // The cases run from bytes that are no database to valid databases with the wrong tables or
  // values. One bad row condemns the whole file: 3000000000 exceeds the 32-bit maximum of
  // 2147483647, so the valid 'ok' row beside it is not taken over either.
  const struct {
    const char* name;
    const char* sql;  // null: garbage bytes instead of a database
  } cases[] = {
      {"garbage bytes", nullptr},
      {"another program's database",
       "CREATE TABLE scores (name TEXT, points REAL); INSERT INTO scores VALUES ('a', 1);"},
      {"prefs table of another layout", "CREATE TABLE prefs (k TEXT, v TEXT, w BLOB);"},
      {"value beyond 32 bits",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
       "INSERT INTO prefs VALUES ('ok', 1), ('big', 3000000000);"},
      {"value that is text",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
       "INSERT INTO prefs VALUES ('word', 'abc');"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the copy set aside by the previous case, which the count of exactly one below
    // depends on.
    for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove(e.path());
    if (c.sql)
      writeDatabase(c.sql);
    else
      std::ofstream(dbPath(), std::ios::binary) << std::string(3000, '\x5a') << "not a database";
    // Taken before the store opens, because afterwards a new database has this name. The equal
    // size shows that the old file was kept at its full length.
    const auto damagedSize = fs::file_size(dbPath());

    LogCapture log;
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->all().empty());
    auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fs::file_size(copies[0]), damagedSize);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    // The space after the path keeps a longer path that merely begins with it, such as that of a
    // copy beside it, from matching.
    EXPECT_NE(lines[0].text.find(dbPath().string() + " "), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(copies[0].string()), std::string::npos) << lines[0].text;

    store->setInt("fresh", 1);  // the new database works
    // Closing the store commits the pending write, so the next open reads it from the disk.
    store.reset();
    EXPECT_EQ(open()->getInt("fresh"), 1);
  }
}

TEST_F(SqlitePreferenceStoreTest, ASecondDamagedFileNeverReplacesTheFirstCopy) {
  for (int i = 0; i < 2; ++i) {
    // The second round overwrites the new database that the first round left behind, so another
    // damaged file appears under the same name while the first copy still exists.
    std::ofstream(dbPath(), std::ios::binary | std::ios::trunc) << "garbage number " << i << std::string(600, '#');
    ASSERT_TRUE(open());
  }
  EXPECT_EQ(damagedCopies().size(), 2u);
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsAFreshStoreNotDamage) {
  // Creates a file of zero bytes, which SQLite accepts as an empty database. The store must
  // therefore neither log anything nor move the file.
  std::ofstream(dbPath(), std::ios::binary).flush();
  LogCapture log;
  auto store = open();
  ASSERT_TRUE(store);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(damagedCopies().empty());
}

TEST_F(SqlitePreferenceStoreTest, UnusableDataFolderIsAnErrorWithAMessage) {
  std::ofstream(folder_ / "plain-file") << "x";
  fs::create_directory(dbPath());  // the database's name is taken by a folder
  // The first path needs a folder below a plain file, which cannot be created. In the second the
  // folder is fine, but a directory sits where the database file belongs.
  const fs::path folders[] = {folder_ / "plain-file" / "data", folder_.path()};
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder.string());
    auto store = SqlitePreferenceStore::open(folder);
    ASSERT_FALSE(store.ok());
    EXPECT_NE(store.error().find(folder.string()), std::string::npos) << store.error();
  }
  EXPECT_TRUE(fs::is_directory(dbPath())) << "a file that cannot be opened is not damage: nothing is moved";
}

}  // namespace
