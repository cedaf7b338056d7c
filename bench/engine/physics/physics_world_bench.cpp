// The cost of one fixed step (every component's fixed update, the physics step and its callbacks)
// in a world like a mission's: 300 static boxes, 8 cars driving, 40 loose cones; and of one car
// alone on flat ground. Reports the median step as "median_us".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/resources.h"
#include "engine/vehicle/scripted_car_controller.h"
#include "engine/vehicle/vehicle_builder.h"

namespace {

using namespace engine;
using core::Vector3;

// Indexed together with carSpot(): car i takes name i and spot i.
const char* const kCars[] = {"Common", "Cargo", "Strong", "Rapid", "Law", "Bolt", "Traffic", "Traffic"};

// A runtime on the source content, with its physics layers.
std::unique_ptr<runtime::Runtime> prepare() {
  core::Log::setTerminalQuiet(true);
  runtime::RuntimeOptions options;
  options.contentRoots = {std::filesystem::path(PARKING_SOURCE_DIR) / "content"};
  auto run = std::make_unique<runtime::Runtime>(std::move(options));
  // Comes after the runtime, which has been given the content root.
  physics::LayerSettings::loadFromContent();
  return run;
}

// There is a collider but no Rigidbody, which is what sets these blocks apart from the loose
// cones.
void staticBox(Vector3 at, Vector3 size) {
  auto* go = core::GameObject::create("Block");
  go->transform().setPosition(at);
  go->addComponent<physics::BoxCollider>()->setSize(size);
}

void cone(Vector3 at) {
  auto* go = core::GameObject::create("Cone");
  go->transform().setPosition(at);
  go->addComponent<physics::Rigidbody>()->mass = 2.5f;
  auto* collider = core::GameObject::create("collider");
  collider->transform().setParent(&go->transform(), false);
  auto* box = collider->addComponent<physics::BoxCollider>();
  box->setSize({0.3f, 0.5f, 0.3f});
  // Half the height of 0.5, so the bottom of the box is at the cone's own origin and a cone placed
  // at y = 0 stands on the ground.
  box->setCenter({0, 0.25f, 0});
}

// Two rows of four: i = 5 gives x = -45 + 30 = -15 and z = -20 + 40 = 20. The integer division
// picks the row.
Vector3 carSpot(int i) { return {-45.0f + 30.0f * static_cast<float>(i % 4), 0.02f, -20.0f + 40.0f * static_cast<float>(i / 4)}; }

// Ground, 299 pillars on a grid (none inside the cars' circles), 8 cars circling with cones on
// their way.
void buildMissionWorld() {
  staticBox({0, -0.5f, 0}, {300, 1, 300});
  int blocks = 0;
  // Both loops test the count, so placing ends at exactly 299. Nine full columns of 31 give 279
  // pillars, and the last 20 come from the tenth column, at x = -48.
  for (int gx = -15; gx <= 15 && blocks < 299; ++gx) {
    for (int gz = -15; gz <= 15 && blocks < 299; ++gz) {
      Vector3 at{8.0f * static_cast<float>(gx), 1.0f, 8.0f * static_cast<float>(gz)};
      bool clear = true;
      // Each circle's middle is 9 to the side of its car's spot, and a pillar must be more than 16
      // from all eight. For car 0 the middle is (-36, -20) in x and z, so a pillar at (-40, -24),
      // under 6 away, is dropped.
      for (int i = 0; i < 8; ++i) clear &= Vector3::distance(at, carSpot(i) + Vector3{9, 0, 0}) > 16.0f;
      if (!clear) continue;
      staticBox(at, {1, 2, 1});
      ++blocks;
    }
  }
  for (int i = 0; i < 8; ++i) {
    auto setup = scene::Resources::load<vehicle::VehicleSetup>(std::string("Vehicles/") + kCars[i]);
    auto* car = vehicle::buildVehicle(setup, "Car", carSpot(i));
    auto* input = car->addComponent<vehicle::ScriptedCarController>();
    input->gearValue = 2;
    input->throttleValue = 0.35f;
    input->steerValue = 0.6f;
    for (int k = 0; k < 5; ++k) {
      // Angles in radians along a circle of radius 9 that passes through the car's spot at a = 0.
      // Starting at 0.6 puts the first cone about 1.6 off in x and 5.1 in z, clear of the car.
      float a = static_cast<float>(k) * 0.9f + 0.6f;
      cone(carSpot(i) + Vector3{9.0f - 9.0f * std::cos(a), 0, 9.0f * std::sin(a)});
    }
  }
}

// The same ground, inputs and first car as in the mission world, so the two results differ by the
// load around that car.
void buildOneCar() {
  staticBox({0, -0.5f, 0}, {300, 1, 300});
  auto setup = scene::Resources::load<vehicle::VehicleSetup>("Vehicles/Common");
  auto* car = vehicle::buildVehicle(setup, "Car", {0, 0.02f, 0});
  auto* input = car->addComponent<vehicle::ScriptedCarController>();
  input->gearValue = 2;
  input->throttleValue = 0.35f;
  input->steerValue = 0.6f;
}

// Needs a live runtime and a world already built, as it takes the current world at once.
void runSteps(benchmark::State& state) {
  core::World& world = core::World::current();
  for (int i = 0; i < 250; ++i) world.frame(0.02f);  // 5 s: cars up to speed, resting cones asleep
  std::vector<double> steps;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world.frame(0.02f);
    auto t1 = std::chrono::steady_clock::now();
    steps.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  // The samples are reordered here, so their order in time is lost after this. The median keeps a
  // few slow steps from moving the result.
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
  state.counters["median_us"] = steps[steps.size() / 2];
}

void BM_MissionWorldStep(benchmark::State& state) {
  // Not used again, but it must stay in scope: it owns the runtime that the steps run in.
  auto run = prepare();
  buildMissionWorld();
  runSteps(state);
}
BENCHMARK(BM_MissionWorldStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_OneCarStep(benchmark::State& state) {
  auto run = prepare();
  buildOneCar();
  runSteps(state);
}
BENCHMARK(BM_OneCarStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
