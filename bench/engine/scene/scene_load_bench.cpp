// Loading a scene file of 2,000 objects with three components each: reading and checking the
// file, building it into the world, and both together (the budget: under 50 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/scene_reader.h"

namespace {

using namespace engine::core;
using engine::scene::Blueprint;
using engine::scene::SceneReader;

// The order must agree with the numbers given in registerTypes().
enum class Mode { Idle, Patrol, Park };

struct Waypoint {
  Vector3 position;
  float wait = 0.0f;
};

// One field for each kind of value the reader has to convert: number, vector, colour, enum name
// and a reference to another object's transform.
class Spinner : public Component {
 public:
  float speed = 1.0f;
  Vector3 axis = Vector3::up();
  Color tint = Color::white();
  Mode mode = Mode::Idle;
  Ref<Transform> pivot;
};

// Adds text, a rectangle and a list of structs to the kinds of value read.
class Label : public Component {
 public:
  std::string text;
  Rect inset;
  std::vector<Waypoint> route;
};

// Refers both to a whole object and to a component on another object; builtAsExpected() checks
// these two.
class Link : public Component {
 public:
  Ref<GameObject> target;
  Ref<Spinner> spinner;
  int order = 0;
};

// The names are the ones makeScene() writes into the file, so both must change together. The enum
// and the struct are registered ahead of the components with fields of those types.
void registerTypes() {
  registerEnum<Mode>("Spinner/Mode", {{"Idle", 0}, {"Patrol", 1}, {"Park", 2}});
  registerStruct<Waypoint>("Label/Waypoint").field("position", &Waypoint::position).field("wait", &Waypoint::wait);
  registerComponent<Spinner>("Spinner")
      .field("speed", &Spinner::speed)
      .field("axis", &Spinner::axis)
      .field("tint", &Spinner::tint)
      .field("mode", &Spinner::mode)
      .field("pivot", &Spinner::pivot);
  registerComponent<Label>("Label").field("text", &Label::text).field("inset", &Label::inset).field("route", &Label::route);
  registerComponent<Link>("Link").field("target", &Link::target).field("spinner", &Link::spinner).field("order", &Link::order);
}

// 100 groups of 20 objects: a group root and 19 children, each with three components.
std::string makeScene() {
  std::string s = R"({"objects": [)";
  // The group roots have only a transform; the components sit on the 1,900 items, which makes
  // 5,700 of them.
  for (int g = 0; g < 100; ++g) {
    std::string group = "Group" + std::to_string(g);
    s += (g ? "," : "") + std::string(R"({"name": ")") + group + R"(", "transform": {"position": [)" +
         std::to_string(g) + R"(, 0, 0]}, "children": [)";
    for (int i = 0; i < 19; ++i) {
      std::string name = "Item" + std::to_string(i);
      // The last item wraps round to the first: Item3 names Item4, Item18 names Item0. So every
      // path exists, and most point to an object that comes later in the file.
      std::string next = "Item" + std::to_string((i + 1) % 19);
      s += (i ? "," : "") + std::string(R"({"name": ")") + name + R"(", "layer": 0,
        "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0]},
        "components": [
          {"type": "Spinner", "fields": {"speed": 2.5, "axis": [0, 1, 0], "tint": "#ff8000ff", "mode": "Patrol",
                                         "pivot": ")" + group + "/" + next + R"("}},
          {"type": "Label", "fields": {"text": "label", "inset": [0, 0, 64, 32],
                                       "route": [{"position": [1, 0, 1], "wait": 1}, {"position": [2, 0, 2]}]}},
          {"type": "Link", "fields": {"target": ")" + group + R"(", "spinner": ")" + group + "/" + next + R"(", "order": 3}}]})";
    }
    s += "]}";
  }
  return s + "]}";
}

// Owns the file on disk for as long as it lives. The process id in the name keeps two runs at the
// same time apart.
class SceneFile {
 public:
  SceneFile() : file_(std::filesystem::temp_directory_path() / ("parking-bench-scene-" + std::to_string(getpid()) + ".json")) {
    registerTypes();
    Log::setTerminalQuiet(true);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone reads it.
    std::ofstream(file_) << makeScene();
  }
  ~SceneFile() { std::filesystem::remove(file_); }
  const std::filesystem::path& path() const { return file_; }

 private:
  std::filesystem::path file_;
};

// Built on the first call and kept until the process ends, so types are registered and the file
// written just once, whichever benchmark runs first.
const SceneFile& sceneFile() {
  static SceneFile file;
  return file;
}

// Returns null after marking the benchmark as failed, so a caller that uses the blueprint must
// check it first. A scene that reads but reports problems counts as a failure too, since its
// timing would be for something else.
std::shared_ptr<Blueprint> read(benchmark::State& state) {
  auto r = SceneReader::readScene(sceneFile().path(), "Scenes/bench.json");
  if (!r || r->problems != 0) {
    state.SkipWithError("the bench scene did not read cleanly");
    return nullptr;
  }
  return r->blueprint;
}

void BM_ReadAndCheck(benchmark::State& state) {
  engine::runtime::Runtime runtime;
  for (auto _ : state) benchmark::DoNotOptimize(read(state));
}

// The scene must really hold what is measured: 2,000 objects whose references resolved.
bool builtAsExpected(const Blueprint& blueprint) {
  blueprint.build();
  World& world = World::current();
  const Link* link = world.find("Group7/Item3") ? world.find("Group7/Item3")->getComponent<Link>() : nullptr;
  // The count is exact, so the world must be empty before the build. The link is tested before it
  // is followed, as it is null when the item or its component is absent.
  bool ok = world.objects().size() == 2000 && link && link->spinner &&
            &link->spinner->gameObject() == world.find("Group7/Item4") && link->target.get() == world.find("Group7");
  // Empties the world again for the timed builds; link points to nothing valid after this.
  world.unloadScene();
  return ok;
}

void BM_Build(benchmark::State& state) {
  engine::runtime::Runtime runtime;
  std::shared_ptr<Blueprint> blueprint = read(state);
  // read() has already reported the error.
  if (!blueprint) return;
  if (!builtAsExpected(*blueprint)) {
    state.SkipWithError("the bench scene was not built as written");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(blueprint->build());
    state.PauseTiming();
    // Without this the objects would pile up, 2,000 more with each round. The timer is stopped so
    // that only building counts.
    World::current().unloadScene();
    state.ResumeTiming();
  }
}

// Reads the file anew in each round, unlike BM_Build, which reads once before its loop.
void BM_LoadScene(benchmark::State& state) {
  engine::runtime::Runtime runtime;
  for (auto _ : state) {
    std::shared_ptr<Blueprint> blueprint = read(state);
    if (!blueprint) return;
    benchmark::DoNotOptimize(blueprint->build());
    state.PauseTiming();
    World::current().unloadScene();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_ReadAndCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
