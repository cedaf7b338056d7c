// Scene files through the scene manager: build order, failures, background loads and objects
// kept across scene changes.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_fixture.h"

namespace scene_test {
namespace {

using engine::scene::Resources;
using engine::scene::SceneLoad;
using engine::scene::SceneManager;
using SceneLoadingTest = SceneFixture;

// First refers to objects listed after it, Sleeper starts inactive, and Last holds a "." reference
// that a scene cannot resolve. Together they show when hooks run relative to building and
// resolving.
constexpr const char* kProbes = R"({"objects": [
  {"name": "First", "components": [{"type": "Probe", "fields": {"peer": "Last", "target": "Last/Child"}}]},
  {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}]},
  {"name": "Last", "components": [{"type": "Sample", "fields": {"label": "last"}}, {"type": "Probe", "fields": {"peer": "."}}],
   "children": [{"name": "Child"}]}]})";

// Checks the order of a scene load: build everything, set references, wake the active objects,
// then start and update them in the next frame.
TEST_F(SceneLoadingTest, ComponentsWakeAfterEveryReferenceIsSetAndStartBeforeTheFirstUpdate) {
  writeScene("order", kProbes);
  ASSERT_TRUE(load("order"));
  std::vector<std::string> e = errors();
  ASSERT_EQ(e.size(), 1u);  // "." means nothing in a scene
  EXPECT_EQ(e[0], "Scenes/order.json: object 'Last', Probe.peer: unresolved reference '.'");
  // There is no line for Sleeper, because an inactive object does not wake with the scene. Last
  // wakes with an empty peer since its reference failed.
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"awake First peer=last target=Child", "awake Last peer=none"}));
  EXPECT_EQ(SceneManager::activeSceneName(), "order");
  step(1);
  // Both starts come before the first update, rather than each object starting and updating in
  // turn. The awake lines are not repeated.
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"awake First peer=last target=Child", "awake Last peer=none",
                                                        "start First", "start Last", "update First", "update Last"}));
  // Activation wakes the object within the call; the line is there without another step.
  find("Sleeper")->setActive(true);
  EXPECT_EQ(Probe::journal().back(), "awake Sleeper peer=none");
}

// loadScene only makes a request. InA must survive the call itself and be gone after one step, so
// code running in the current frame still sees its scene.
TEST_F(SceneLoadingTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
  writeScene("a", R"({"objects": [{"name": "InA"}]})");
  writeScene("b", R"({"objects": [{"name": "InB"}]})");
  ASSERT_TRUE(load("a"));
  SceneManager::loadScene("b");
  EXPECT_NE(find("InA"), nullptr);
  step(1);
  EXPECT_EQ(find("InA"), nullptr);
  EXPECT_NE(find("InB"), nullptr);
  EXPECT_EQ(SceneManager::activeSceneName(), "b");
}

TEST_F(SceneLoadingTest, ObjectsKeptAcrossScenesStay) {
  writeScene("a", R"({"objects": [{"name": "InA", "children": [{"name": "Below"}]}]})");
  writeScene("b", R"({"objects": [{"name": "InB"}]})");
  ASSERT_TRUE(load("a"));
  GameObject* banner = GameObject::create("Banner");
  banner->addComponent<Marker>()->value = 5;
  GameObject* ad = GameObject::create("Ad");
  ad->transform().setParent(&banner->transform());
  // The call is made on the child, yet Banner and its Marker must survive too, which holds only if
  // the whole tree is kept.
  world().keepAcrossScenes(ad);  // marks its root
  ASSERT_TRUE(load("b"));
  EXPECT_EQ(find("InA"), nullptr);
  ASSERT_NE(find("Banner"), nullptr);
  EXPECT_EQ(component<Marker>("Banner")->value, 5);
  EXPECT_NE(find("Banner/Ad"), nullptr);
  EXPECT_NE(find("InB"), nullptr);
}

// A failed load must leave the current scene and its name as they were, so the file has to be
// checked before anything is removed. The cases are an unknown name, text that is not JSON, and
// valid JSON of the wrong shape.
TEST_F(SceneLoadingTest, MissingAndInvalidFilesFailWithOneError) {
  writeScene("good", R"({"objects": [{"name": "Good"}]})");
  writeScene("broken", R"({"objects": [{"name": "A",]})");
  writeScene("shape", R"([{"name": "A"}])");
  ASSERT_TRUE(load("good"));
  struct Case {
    const char* scene;
    const char* error;
  };
  for (Case c : {Case{"nothing", "[SceneManager]: Unknown scene 'nothing'."},
                 Case{"broken", "[SceneManager]: Scene 'broken' could not be loaded: Scenes/broken.json: invalid JSON: "},
                 Case{"shape", "[SceneManager]: Scene 'shape' could not be loaded: Scenes/shape.json: expected "
                               "{\"objects\": [...]} at the top"}}) {
    SCOPED_TRACE(c.scene);
    // Each case expects exactly one error, so lines from the case before must be dropped first.
    log_->clear();
    EXPECT_FALSE(load(c.scene));
    std::vector<std::string> e = errors();
    ASSERT_EQ(e.size(), 1u);
    // A prefix test, because the invalid JSON message goes on with the parser's own text.
    EXPECT_EQ(e[0].rfind(c.error, 0), 0u) << e[0];
    EXPECT_NE(find("Good"), nullptr);  // the scene that was there stays
    EXPECT_EQ(SceneManager::activeSceneName(), "good");
  }
}

// "menu" exists in both roots and the earlier root supplies it. "Carpark_Common" exists only in
// the added root, so the search must go on there.
TEST_F(SceneLoadingTest, EarlierContentRootsWinAndLaterOnesAddScenes) {
  std::filesystem::path generated = root_ / "generated";
  // The directory does not exist yet; the writes below create it, so the root must be accepted now
  // and searched at load time.
  Resources::addContentRoot(generated);
  writeScene("menu", R"({"objects": [{"name": "FromSources"}]})");
  write("generated/Scenes/menu.json", R"({"objects": [{"name": "FromGenerated"}]})");
  write("generated/Scenes/Carpark_Common.json", R"({"objects": [{"name": "Track"}]})");
  ASSERT_TRUE(load("menu"));
  EXPECT_NE(find("FromSources"), nullptr);
  ASSERT_TRUE(load("Carpark_Common"));
  EXPECT_NE(find("Track"), nullptr);
}

// Waits for the worker; the preparation of a small file takes milliseconds.
void waitPrepared(const SceneLoad& load) {
  // Gives up after 5000 sleeps of at least 1 ms, about five seconds, so a stuck worker fails the
  // test and does not hang it.
  for (int i = 0; i < 5000 && !load.isPrepared(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(load.isPrepared());
}

// Reading and parsing happen in the background, but objects are made only in a poll after
// activation is allowed. Until then the old scene stays in the world.
TEST_F(SceneLoadingTest, BackgroundLoadsHoldAtNinetyPercentUntilActivationIsAllowed) {
  writeScene("menu", R"({"objects": [{"name": "Menu"}]})");
  writeScene("mission", kProbes);
  ASSERT_TRUE(load("menu"));
  const size_t objectsBefore = world().objects().size();
  std::shared_ptr<SceneLoad> pending = SceneManager::loadSceneAsync("mission");
  // Set before any step or poll, so the new scene cannot be activated before the checks below.
  pending->allowSceneActivation = false;
  waitPrepared(*pending);
  EXPECT_EQ(world().objects().size(), objectsBefore);  // preparing made no object
  // Several frames and polls show that the hold lasts and is not merely a delay of one frame.
  for (int i = 0; i < 3; ++i) {
    step(1);
    SceneManager::poll();
    EXPECT_FLOAT_EQ(pending->progress(), 0.9f);
    EXPECT_FALSE(pending->isDone());
    EXPECT_NE(find("Menu"), nullptr);
  }
  pending->allowSceneActivation = true;
  // One poll is enough here because preparation has already finished: it switches scenes, marks
  // the load done and moves progress from 0.9 to 1.
  SceneManager::poll();
  EXPECT_TRUE(pending->isDone());
  EXPECT_FALSE(pending->failed());
  EXPECT_FLOAT_EQ(pending->progress(), 1.0f);
  EXPECT_EQ(SceneManager::activeSceneName(), "mission");
  EXPECT_EQ(find("Menu"), nullptr);
  EXPECT_EQ(Probe::journal().front(), "awake First peer=last target=Child");
}

// Failure does not wait for permission to activate: the poll finishes the load even though
// activation is still held back. A failed load is both done and failed, so callers must check
// failed() after isDone().
TEST_F(SceneLoadingTest, ABackgroundLoadOfAnInvalidFileFails) {
  writeScene("menu", R"({"objects": [{"name": "Menu"}]})");
  writeScene("broken", "{");
  ASSERT_TRUE(load("menu"));
  std::shared_ptr<SceneLoad> pending = SceneManager::loadSceneAsync("broken");
  pending->allowSceneActivation = false;
  waitPrepared(*pending);
  SceneManager::poll();
  EXPECT_TRUE(pending->isDone());
  EXPECT_TRUE(pending->failed());
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_NE(find("Menu"), nullptr);
}

}  // namespace
}  // namespace scene_test
