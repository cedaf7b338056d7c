/*
 * Drives components through their life by hand and checks which hooks run, and in what order.
 * Recorder components append "tag.hook" strings to one file-wide list; tests advance the world
 * with step() and compare that list with an exact sequence. Since all recorders share the list, it
 * also shows the order between components, and it must be empty when a test begins. The later
 * tests check what destruction, lookup by name and scene unloading leave behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::core;
using parking::testing::WorldFixture;

std::vector<std::string> events;

class Recorder : public Component {
 public:
  // Read at the moment a hook fires, so a tag assigned after addComponent() shows up in awake only
  // if awake has been deferred.
  std::string tag = "r";
  void awake() override { events.push_back(tag + ".awake"); }
  void onEnable() override { events.push_back(tag + ".enable"); }
  void start() override { events.push_back(tag + ".start"); }
  void update() override { events.push_back(tag + ".update"); }
  void lateUpdate() override { events.push_back(tag + ".late"); }
  void onDisable() override { events.push_back(tag + ".disable"); }
  void onDestroy() override { events.push_back(tag + ".destroy"); }
};

class Idle : public Component {};

class LifecycleTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Cleared after the base set-up, so neither an earlier test nor the preparation of the world
    // leaves entries in the list.
    events.clear();
  }
};

TEST_F(LifecycleTest, HooksRunInTheFrameOrder) {
  GameObject* go = GameObject::create("a");
  go->addComponent<Recorder>();
  // Awake and enable run inside addComponent(), before any frame; start waits for the first step.
  EXPECT_EQ(events, (std::vector<std::string>{"r.awake", "r.enable"}));
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.update", "r.late"}));
  events.clear();
  // The frame spent inactive must add no update. After reactivation, start is not repeated,
  // because a component gets it only once.
  go->setActive(false);
  step();
  go->setActive(true);
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"r.disable", "r.enable", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, OnlyOverriddenHooksAreRecorded) {
  EXPECT_EQ(hooksOf<Idle>(), 0u);
  // The mask is computed from the type alone, with no instance. Recorder overrides neither
  // fixedUpdate nor onGui, so those bits must stay clear.
  uint32_t h = hooksOf<Recorder>();
  EXPECT_TRUE(h & kHookUpdate);
  EXPECT_TRUE(h & kHookStart);
  EXPECT_FALSE(h & kHookFixedUpdate);
  EXPECT_FALSE(h & kHookOnGui);
}

TEST_F(LifecycleTest, ComponentsOnInactiveObjectsWakeWhenActivated) {
  GameObject* parent = GameObject::create("group");
  // Only the parent is switched off. The child's own flag is untouched, so its inactivity comes
  // purely from the hierarchy, and even awake is held back.
  parent->setActive(false);
  GameObject* child = GameObject::create("zone");
  child->transform().setParent(&parent->transform());
  child->addComponent<Recorder>();
  EXPECT_FALSE(child->activeInHierarchy());
  step(3);
  EXPECT_TRUE(events.empty());
  parent->setActive(true);
  // The postponed awake and enable run inside setActive(), without waiting for a frame.
  EXPECT_EQ(events, (std::vector<std::string>{"r.awake", "r.enable"}));
  step();
  EXPECT_EQ(events.back(), "r.late");
}

TEST_F(LifecycleTest, BuildDefersAwakeUntilItEnds) {
  // While a build is open, adding a component runs no hook, which leaves time to set the tag.
  // Without the deferral the first entry would read "r.awake", not "a.awake".
  world().beginBuild();
  GameObject* a = GameObject::create("a");
  a->addComponent<Recorder>()->tag = "a";
  GameObject* b = GameObject::create("b");
  b->addComponent<Recorder>()->tag = "b";
  EXPECT_TRUE(events.empty());
  world().endBuild();
  // Each component gets its awake and enable together, in the order of creation; it is not all
  // awakes first and then all enables.
  EXPECT_EQ(events, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsTurnNull) {
  GameObject* go = GameObject::create("a");
  auto* r = go->addComponent<Recorder>();
  GameObject* child = GameObject::create("child");
  child->transform().setParent(&go->transform());
  Ref<Recorder> ref(r);
  Ref<GameObject> childRef(child);
  step();
  destroy(go);
  EXPECT_TRUE(ref);  // still there until the end of the frame, but no longer updated
  // Cleared after destroy(), so the later comparison proves that disable and destroy both run
  // during the next step and not inside the call. From that step on, the raw pointers go and child
  // must not be used.
  events.clear();
  step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(events, (std::vector<std::string>{"r.disable", "r.destroy"}));
  EXPECT_EQ(GameObject::find("child"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject* go = GameObject::create("a");
  auto* r = go->addComponent<Recorder>();
  go->addComponent<Idle>();
  destroy(r);
  step();
  EXPECT_EQ(go->getComponent<Recorder>(), nullptr);
  EXPECT_NE(go->getComponent<Idle>(), nullptr);
  EXPECT_EQ(GameObject::find("a"), go);
}

TEST_F(LifecycleTest, DisabledComponentsStartWhenEnabled) {
  GameObject* go = GameObject::create("a");
  auto* r = go->addComponent<Recorder>();
  // Enable has already run in addComponent(), so disable follows it. Start is still owed, and
  // comes in the first frame after the component is enabled again.
  r->setEnabled(false);
  step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"r.awake", "r.enable", "r.disable"}));
  events.clear();
  r->setEnabled(true);
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, FindsByNamePathAndTagAmongActiveObjects) {
  GameObject* player = GameObject::create("Player");
  GameObject* car = GameObject::create("Car");
  car->transform().setParent(&player->transform());
  GameObject* music = GameObject::create("music");
  music->setTag("Music");
  GameObject* hidden = GameObject::create("hidden");
  hidden->setActive(false);
  EXPECT_EQ(GameObject::find("Player/Car"), car);
  // A bare name also finds a nested object; a name with a slash is followed down the hierarchy.
  EXPECT_EQ(GameObject::find("Car"), car);
  EXPECT_EQ(GameObject::find("Player/Nope"), nullptr);
  EXPECT_EQ(GameObject::find("hidden"), nullptr);
  EXPECT_EQ(world().find("hidden", true), hidden);
  EXPECT_EQ(GameObject::findWithTag("Music"), music);
  // Car's own flag stays on, yet it can no longer be found, because lookup goes by activity in the
  // hierarchy.
  player->setActive(false);
  EXPECT_EQ(GameObject::find("Player/Car"), nullptr);
  EXPECT_EQ(player->getComponentInChildren<Idle>(true), nullptr);
}

TEST_F(LifecycleTest, UnloadingASceneKeepsMarkedObjects) {
  GameObject* keep = GameObject::create("keep");
  world().keepAcrossScenes(keep);
  GameObject::create("drop");
  // Takes effect without a step: the unmarked object is already gone from lookup on the next
  // lines.
  world().unloadScene();
  EXPECT_EQ(GameObject::find("keep"), keep);
  EXPECT_EQ(GameObject::find("drop"), nullptr);
}

}  // namespace
