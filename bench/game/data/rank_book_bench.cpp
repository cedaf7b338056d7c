// getTotalRank() reads all 144 rank keys; the menus and lock rules call it several times per
// screen, so it must stay cheap on the real store too.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/runtime/runtime.h"
#include "game/boot.h"
#include "game/data/io.h"

namespace {

using engine::platform::PreferenceStore;
using game::data::IO;

// The rank counts on across cars and themes and wraps after 4, so the sixth mission written gets 5
// % 5 = 0. Missions are numbered from 1, themes from 0.
void fillRanks() {
  int rank = 0;
  for (const auto& car : IO::Car) {
    for (int t = 0; t < 2; ++t) {
      for (size_t m = 1; m <= car.Theme[t].Mission.size(); ++m) {
        IO::Ranking::setRank(car.Name, t, static_cast<int>(m), rank++ % 5, 1);
      }
    }
  }
}

void runTotalRank(benchmark::State& state, PreferenceStore& store) {
  engine::core::Log::setTerminalQuiet(true);
  engine::runtime::RuntimeOptions options;
  // A pointer with an empty owner never deletes the store, so the caller must keep it alive until
  // the runtime here is gone.
  options.preferences = std::shared_ptr<PreferenceStore>(std::shared_ptr<void>(), &store);  // not owned
  engine::runtime::Runtime runtime(std::move(options));
  // The run state is bound before the first rank is written.
  game::bindRunState(runtime);
  fillRanks();
  // Finishes the writes so that the loop times reading alone.
  store.commit();
  for (auto _ : state) benchmark::DoNotOptimize(IO::Ranking::getTotalRank());
}

void BM_TotalRankMemoryStore(benchmark::State& state) {
  engine::platform::MemoryPreferenceStore store;
  runTotalRank(state, store);
}
BENCHMARK(BM_TotalRankMemoryStore);

void BM_TotalRankSqliteStore(benchmark::State& state) {
  auto folder = std::filesystem::temp_directory_path() / ("parking-rank-bench-" + std::to_string(getpid()));
  {
    // The inner block ends the store's life before its folder is removed below.
    auto store = engine::platform::SqlitePreferenceStore::open(folder);
    if (!store) {
      state.SkipWithError(store.error().c_str());
      return;
    }
    runTotalRank(state, *store.value());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TotalRankSqliteStore);

}  // namespace

BENCHMARK_MAIN();
