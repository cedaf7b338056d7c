// The runtime as the owner of a run: what its options give, the defaults it makes, and that a
// runtime made after another one went starts from nothing the first one left behind.
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/android/java_bridge.h"
#include "engine/android/recording_java_bridge.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/device_services.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preference_store.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_runtime.h"

namespace {

using namespace engine;
using runtime::Runtime;
using runtime::RuntimeOptions;

// Compares addresses, not values: the static calls must reach the very objects handed in through
// the options, and for world, physics and random numbers the ones the runtime itself owns.
TEST(RuntimeTest, TheServicesOfTheOptionsAreTheOnesTheStaticCallsReach) {
  auto store = std::make_shared<platform::MemoryPreferenceStore>();
  auto bridge = std::make_shared<android::RecordingJavaBridge>();
  RuntimeOptions options;
  options.preferences = store;
  options.bridge = bridge;
  options.width = 800;
  options.height = 480;
  Runtime run(options);
  EXPECT_EQ(&Runtime::current(), &run);
  EXPECT_EQ(&platform::PreferenceStore::current(), store.get());
  EXPECT_EQ(&android::JavaBridge::current(), bridge.get());
  EXPECT_EQ(&core::World::current(), &run.world());
  EXPECT_EQ(&physics::PhysicsWorld::current(), &run.physics());
  EXPECT_EQ(&core::Random::shared(), &run.random());
  EXPECT_EQ(core::Screen::width(), 800);
  EXPECT_EQ(core::Screen::height(), 480);
  // The options name no window, so the runtime has a size of 800 by 480 but nothing to show it in.
  EXPECT_EQ(run.window(), nullptr) << "headless";
}

// Passes no services, yet each static call below must reach a working default without touching a
// disk or a network.
TEST(RuntimeTest, ServicesLeftOutAreMadeWithSoundDefaults) {
  parking::testing::TestRuntime run;
  platform::PreferenceStore::current().setInt("k", 3);
  EXPECT_EQ(platform::PreferenceStore::current().getInt("k"), 3) << "an in-memory store";
  // No frame runs between the request and the check, so the default client has to finish the
  // request inside get itself, as a failure.
  auto request = platform::HttpClient::current().get("http://127.0.0.1:9/none");
  ASSERT_TRUE(request->isDone()) << "a client that answers nothing, at once";
  EXPECT_FALSE(request->ok());
  EXPECT_FALSE(platform::DeviceServices::current().quitRequested());
  // A class the bridge does not know answers false and does not end the run.
  EXPECT_FALSE(android::JavaBridge::current().callStaticBoolean("com.nosuch.Plugin", "isReady", {}))
      << "the desktop bridge knows only the stand-in plug-in";
}

// A load takes two frames to show in the count: the first makes the scene active at its end, the
// second draws it and is followed by the trim. That is why the loads below are followed by a pair
// of frames.
TEST(RuntimeTest, TheHeapIsTrimmedOnceAfterTheFirstFrameOfEachSceneLoad) {
  parking::testing::TestRuntime run;
  scene::SceneManager::registerBuilder("rooms", [] { core::GameObject::create("room"); });
  const auto frame = [&run] { run->frame(1.0f / 60.0f); };
  frame();
  // Taken after one frame, so that a trim belonging to the start of the runtime is not counted as
  // one of the scene's.
  const uint64_t atStart = run->heapTrimmer().trims();
  scene::SceneManager::loadScene("rooms");
  frame();  // the scene becomes active at the end of this frame
  EXPECT_EQ(run->heapTrimmer().trims(), atStart);
  frame();  // and is drawn in this one
  EXPECT_EQ(run->heapTrimmer().trims(), atStart + 1);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(run->heapTrimmer().trims(), atStart + 1) << "frames of a running scene leave the heap alone";
  // A reload counts as a load of its own, although the name of the active scene does not change.
  scene::SceneManager::reloadActiveScene();
  frame();
  frame();
  EXPECT_EQ(run->heapTrimmer().trims(), atStart + 2) << "the same scene loaded again";
  // No builder has this name, so the request makes no scene and the count stays at two above the
  // start.
  scene::SceneManager::loadScene("nowhere");
  frame();
  frame();
  EXPECT_EQ(run->heapTrimmer().trims(), atStart + 2) << "no scene was made";
}

TEST(RuntimeTest, TheSeedMakesTheGamesRandomNumbersRepeat) {
  // The runtime is local to the lambda, so each call seeds a new generator and takes it down again
  // on return. Equal sequences for seed 7 can therefore come only from the seed, not from a
  // generator that went on running.
  auto draw = [](uint64_t seed) {
    RuntimeOptions options;
    options.seed = seed;
    Runtime run(options);
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) values.push_back(core::Random::shared().range(0, 1000));
    return values;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

TEST(RuntimeTest, TeardownHooksRunAfterTheObjectsWentInReverseOrder) {
  // Declared outside the inner block because the hooks write to it while the runtime is being
  // destroyed.
  std::vector<std::string> order;
  {
    parking::testing::TestRuntime run;
    core::GameObject::create("left behind");
    // Registered first and run last. The hook still reaches the world through the static call and
    // counts 0 objects, so the objects are destroyed before the hooks while the world itself still
    // exists.
    run->atTeardown([&] { order.push_back("first, objects: " + std::to_string(core::World::current().objects().size())); });
    run->atTeardown([&] { order.push_back("second"); });
  }
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first, objects: 0"}));
}

// What a run may change behind the static calls, and how the next run must find it.
struct LeftoverCase {
  // Shown in the trace, so that a failure tells which kind of state leaked.
  const char* what;
  // Runs inside the first runtime and dirties one piece of state there.
  std::function<void()> change;
  // Runs inside the next runtime and returns true if that state is back at its default.
  std::function<bool()> pristine;
};

TEST(RuntimeTest, ANewRuntimeFindsNothingTheLastOneLeft) {
  // Both input cases need a frame, but at different ends. A held key becomes state only once the
  // first runtime processes the event, so its change runs a frame. A queued event is left
  // unprocessed, so its check runs the frame that would deliver it if it had survived. Defaults
  // other than zero or empty are written out: time scale 1, quality level 3, volume 1, screen
  // width 1280.
  const LeftoverCase cases[] = {
      {"objects", [] { core::GameObject::create("Leftover"); },
       [] { return core::World::current().objects().empty(); }},
      {"clocks", [] { for (int i = 0; i < 30; ++i) Runtime::current().frame(1.0f / 60.0f); },
       [] { return core::Time::time() == 0.0f && core::Time::frameCount() == 0; }},
      {"time scale", [] { core::Time::setTimeScale(0.0f); }, [] { return core::Time::timeScale() == 1.0f; }},
      {"held keys", [] { input::Input::injectKey(input::KeyCode::A, true); Runtime::current().frame(0.02f); },
       [] { return !input::Input::getKey(input::KeyCode::A); }},
      {"queued events", [] { input::Input::injectKey(input::KeyCode::B, true); },
       [] { Runtime::current().frame(0.02f); return !input::Input::getKey(input::KeyCode::B); }},
      {"assets put", [] { scene::Resources::put("Texture", "UI/leftover", render::Texture::solid(2, 2, core::Color::white())); },
       [] { return !scene::Resources::load<render::Texture>("UI/leftover"); }},
      {"scene builders", [] { scene::SceneManager::registerBuilder("leftover", [] {}); },
       [] { return !scene::SceneManager::exists("leftover"); }},
      {"requested scene", [] { scene::SceneManager::loadScene("nowhere"); },
       [] { return scene::SceneManager::lastRequestedScene().empty(); }},
      {"layer names", [] { core::Layers::setName(9, "Leftover"); }, [] { return core::Layers::nameToLayer("Leftover") < 0; }},
      {"physics settings", [] { physics::PhysicsWorld::current().ignoreLayerCollision(3, 4); },
       [] { return !physics::PhysicsWorld::current().getIgnoreLayerCollision(3, 4); }},
      {"fog", [] { render::RenderSettings::fog = true; }, [] { return !render::RenderSettings::fog; }},
      {"quality level", [] { render::QualitySettings::setLevel(0); }, [] { return render::QualitySettings::level() == 3; }},
      {"GUI colour", [] { gui::Gui::color = core::Color::red(); }, [] { return gui::Gui::color == core::Color::white(); }},
      {"listener volume", [] { audio::AudioListener::setVolume(0.0f); }, [] { return audio::AudioListener::volume() == 1.0f; }},
      {"screen size", [] { core::Screen::setSize(640, 360); }, [] { return core::Screen::width() == 1280; }},
  };
  for (const LeftoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The block ends the first runtime before the next one is made. Only then does the check
      // show what teardown and a new start leave behind.
      parking::testing::TestRuntime run;
      c.change();
    }
    parking::testing::TestRuntime next;
    EXPECT_TRUE(c.pristine());
  }
}

// GoogleTest runs each EXPECT_DEATH statement in a child process and matches its error output, so
// the abort does not end the test program. No runtime may be created in this test, or the calls
// would succeed.
TEST(RuntimeDeathTest, AServiceUsedWithoutARuntimeNamesItself) {
  EXPECT_DEATH(core::World::current(), "World used while no runtime exists");
  EXPECT_DEATH(platform::PreferenceStore::current(), "PreferenceStore used while no runtime exists");
}

}  // namespace
