// Two runs of the game on one data folder, each with its own store loaded before the other saved:
// progress written through IO keeps the better value, settings and the selection go to the run
// that saved last.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data_fixture.h"
#include "engine/platform/sqlite_preference_store.h"
#include "game/data/preference_merge.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::platform::PreferenceStore;
using engine::platform::SqlitePreferenceStore;
using game::data::IO;

class PreferenceMergeTest : public parking::testing::DataFixture {
 protected:
  // A run of the game on `run_`'s store when one is set, else on the fixture's own.
  void configure(engine::runtime::RuntimeOptions& options) override {
    DataFixture::configure(options);
    if (run_) options.preferences = parking::testing::borrowed(*run_);
  }
  // Starts a new run of the game on `store` (null: the fixture's own store).
  void startRunOn(SqlitePreferenceStore* store) {
    run_ = store;
    restart();
  }
  std::unique_ptr<SqlitePreferenceStore> openRun() {
    auto store = SqlitePreferenceStore::open(folder_.path());
    EXPECT_TRUE(store.ok()) << store.error();
    if (!store.ok()) return nullptr;
    store.value()->setMergePolicy(&game::data::PreferenceMerge::ruleFor);
    return std::move(store).value();
  }
  // Runs `write` as the game would in that run, then saves the run's store.
  template <class Write>
  void play(SqlitePreferenceStore& run, Write write) {
    startRunOn(&run);
    write();
    ASSERT_TRUE(run.commitChanges().ok());
    startRunOn(nullptr);
  }
  int32_t saved(const std::string& key) { return openRun()->getInt(key, -1); }

  parking::testing::TempFolder folder_;
  SqlitePreferenceStore* run_ = nullptr;
};

TEST_F(PreferenceMergeTest, ProgressKeepsTheBetterValueAndSettingsTheLastOne) {
  auto first = openRun();
  auto second = openRun();
  ASSERT_TRUE(first && second);
  play(*first, [] {
    IO::Ranking::setRank("Common", 0, 3, 4, 0);
    IO::Ranking::setRank("Cargo", 1, 2, 2, 2);
    IO::Settings::setDifficulty(0);
    IO::State::setLoadMission(3);
    PreferenceStore::current().setInt("sys_sct", 5);
  });
  play(*second, [] {
    IO::Ranking::setRank("Common", 0, 3, 3, 2);  // worse than the stored 4: its difficulty goes too
    IO::Ranking::setRank("Cargo", 1, 2, 2, 1);   // equal rank, lower difficulty
    IO::Settings::setDifficulty(2);
    IO::State::setLoadMission(7);
    PreferenceStore::current().setInt("sys_sct", 4);
  });
  const std::pair<const char*, int32_t> expected[] = {
      {"Common_0_3", 4}, {"Common_0_3_d", 0}, {"Cargo_1_2", 2},         {"Cargo_1_2_d", 2},
      {"sys_sct", 5},    {"_io_LM", 7},       {"_io_set_Difficulty", 2},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(saved(key), value) << key;
  // The second run now reads what was kept, not what it wrote.
  startRunOn(second.get());
  EXPECT_EQ(IO::Ranking::getMissionRank("Common", 0, 3), 4);
  startRunOn(nullptr);
}

TEST_F(PreferenceMergeTest, OnlyProgressKeysKeepTheirMaximum) {
  using engine::platform::MergeRule;
  const std::pair<const char*, MergeRule> cases[] = {
      {"Common_0_1", MergeRule::keepMax()},
      {"Bolt_1_6_d", MergeRule::keepMax("Bolt_1_6")},
      {"Cargo_0_10", MergeRule::keepMax()},
      {"LawE", MergeRule::keepMax()},
      {"sys_scc_12", MergeRule::keepMax()},
      {"sys_scdesc", MergeRule::keepMax()},
      {"Nobody_0_1", MergeRule::replace()},
      {"Common_0_", MergeRule::replace()},
      {"Common_x_1_d", MergeRule::replace()},
      {"_io_set_Difficulty", MergeRule::replace()},
      {"_io_LC", MergeRule::replace()},
      {"sysConsent", MergeRule::replace()},
      {"FirstStart", MergeRule::replace()},
  };
  for (const auto& [key, rule] : cases) EXPECT_EQ(game::data::PreferenceMerge::ruleFor(key), rule) << key;
}

}  // namespace
