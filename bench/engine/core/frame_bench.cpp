// The cost of one frame of the runtime core with many idle components and waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace engine::core;

// Updates every frame but does nothing: the cost of the call itself.
class IdleUpdater : public Component {
 public:
  void update() override { benchmark::DoNotOptimize(this); }
};

// Waits all the time: a timed wait far in the future.
class Waiter : public Component {
 public:
  void start() override { startRoutine(waitLong()); }
  Routine waitLong() { co_await waitSeconds(1.0e6f); }
};

void populate(int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::create("object");
    go->addComponent<IdleUpdater>();
    go->addComponent<Waiter>();
  }
  World::current().frame(1.0f / 60.0f);  // every start has run
}

void BM_FrameWithIdleComponentsAndWaitingRoutines(benchmark::State& state) {
  Log::setTerminalQuiet(true);
  engine::runtime::Runtime runtime;
  populate(static_cast<int>(state.range(0)));
  for (auto _ : state) World::current().frame(1.0f / 60.0f);
  state.counters["routines"] = static_cast<double>(World::current().routines().count());
}
BENCHMARK(BM_FrameWithIdleComponentsAndWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
