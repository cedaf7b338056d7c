// References between objects and components in scene and prefab files.
#include <string>
#include <vector>

#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "tests/engine/scene/scene_fixture.h"

namespace scene_test {
namespace {

using engine::scene::Prefab;
using engine::scene::Resources;
using ReferencesTest = SceneFixture;

// A reference is either a path from the top of the scene or "#" and an id. What it yields depends
// on the field: "Player/Car" gives the object for target and its transform for pivot, while peer
// takes a component of its own type from the object named.
TEST_F(ReferencesTest, PathsAndIdsResolveToObjectsTransformsAndComponents) {
  // Holder comes first in the file but refers to objects listed after it, so references can be
  // resolved only once the later objects exist.
  writeScene("refs", R"({"objects": [
    {"name": "Holder", "components": [{"type": "Sample", "fields": {
       "target": "Player/Car", "pivot": "Player/Car", "peer": "Other", "marker": "#second",
       "tracks": [{"Name": "t", "startPos": "#start", "Group": "#second"}]}}]},
    {"name": "Player", "children": [{"name": "Car", "components": [{"type": "Marker"}]}]},
    {"name": "Other", "components": [{"type": "Marker"}, {"type": "Sample", "fields": {"label": "other"}},
                                     {"type": "Marker", "id": "second", "fields": {"value": 2}}],
     "children": [{"name": "startPos", "id": "start"}]}]})");
  ASSERT_TRUE(load("refs"));
  EXPECT_EQ(errors(), std::vector<std::string>{});
  const Sample* s = component<Sample>("Holder");
  GameObject* car = find("Player/Car");
  EXPECT_EQ(s->target.get(), car);
  EXPECT_EQ(s->pivot.get(), &car->transform());
  ASSERT_TRUE(s->peer);
  EXPECT_EQ(s->peer->label, "other");  // the first Sample on the object, found after Holder was made
  ASSERT_TRUE(s->marker);
  EXPECT_EQ(s->marker->value, 2);  // by component id, not the first Marker
  ASSERT_EQ(s->tracks.size(), 1u);
  // The id "start" belongs to an object, and the field wants a Transform, so the object's
  // transform is stored.
  EXPECT_EQ(s->tracks[0].startPos.get(), &find("Other/startPos")->transform());
  EXPECT_EQ(s->tracks[0].Group.get(), find("Other"));  // a component id serves an object field too
}

// An explicit null is a valid value for a reference: the field ends up empty and no error is
// logged.
TEST_F(ReferencesTest, NullClearsAReference) {
  writeScene("null", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "fields": {"target": null}}]}]})");
  ASSERT_TRUE(load("null"));
  EXPECT_EQ(errors(), std::vector<std::string>{});
  EXPECT_FALSE(component<Sample>("A")->target);
}

// Two ways to miss: A names an object that has no Marker, and B names a component id whose
// component is a Marker where a Sample is wanted. Each gives one error and leaves its reference
// empty.
TEST_F(ReferencesTest, AReferenceToAnObjectWithoutTheWantedComponentIsReported) {
  writeScene("wrong", R"({"objects": [
    {"name": "A", "components": [{"type": "Sample", "id": "s", "fields": {"marker": "B", "count": 5}}]},
    {"name": "B", "components": [{"type": "Probe", "fields": {"peer": "#m"}}]},
    {"name": "C", "components": [{"type": "Marker", "id": "m"}]}]})");
  ASSERT_TRUE(load("wrong"));
  std::vector<std::string> e = errors();
  ASSERT_EQ(e.size(), 2u);
  // Only the start is compared, up to the opening of the type name in Ref<; the second message is
  // compared in full.
  EXPECT_EQ(e[0].rfind("Scenes/wrong.json: object 'A', Sample.marker: object 'B' has no component for Ref<", 0), 0u) << e[0];
  EXPECT_EQ(e[1], "Scenes/wrong.json: object 'B', Probe.peer: the component named is a Marker, not what "
                  "Ref<scene_test::Sample> wants");
  EXPECT_FALSE(component<Sample>("A")->marker);
  // The failed marker does not stop the other fields of the same component: count still goes from
  // its default 3 to 5.
  EXPECT_EQ(component<Sample>("A")->count, 5);
  EXPECT_FALSE(component<Probe>("B")->peer);
}

// Inside a prefab, paths start below its root ("." is the root), and every instance gets
// references to its own copies.
TEST_F(ReferencesTest, PrefabReferencesAreRelativeToItsRootAndPointIntoEachCopy) {
  // The paths do not include the root's own name: "Body/Wheel" is Car's grandchild, and "." is Car
  // itself.
  write("Prefabs/Car.json", R"({"name": "Car", "components": [
      {"type": "Sample", "fields": {"target": ".", "pivot": "Body/Wheel", "marker": "#engine"}}],
    "children": [{"name": "Body", "children": [{"name": "Wheel"}]},
                 {"name": "Engine", "components": [{"type": "Marker", "id": "engine"}]}]})");
  auto prefab = Resources::load<Prefab>("Prefabs/Car");
  ASSERT_NE(prefab, nullptr);
  // Both copies come from one loaded prefab, so a reference resolved once and shared would show as
  // the second copy pointing into the first.
  GameObject* first = engine::scene::instantiate(*prefab);
  GameObject* second = engine::scene::instantiate(*prefab);
  EXPECT_EQ(errors(), std::vector<std::string>{});
  for (GameObject* copy : {first, second}) {
    const Sample* s = copy->getComponent<Sample>();
    EXPECT_EQ(s->target.get(), copy);
    // Transform::find is also relative to the object it is called on, so the same path text serves
    // for the file and for the check.
    EXPECT_EQ(s->pivot.get(), copy->transform().find("Body/Wheel"));
    EXPECT_EQ(s->marker.get(), copy->transform().find("Engine")->gameObject().getComponent<Marker>());
  }
  EXPECT_NE(first->transform().find("Body/Wheel"), second->transform().find("Body/Wheel"));
}

// "Player/Body" exists only after the prefab has been expanded, and Holder is listed before the
// instance, so scene references must be resolved after both. The id "player" is given on the
// instance entry and leads to the instance's root.
TEST_F(ReferencesTest, SceneReferencesReachIntoPrefabInstances) {
  write("Prefabs/Car.json", R"({"name": "Car", "children": [{"name": "Body", "components": [{"type": "Marker"}]}]})");
  writeScene("into", R"({"objects": [
    {"name": "Holder", "components": [{"type": "Sample", "fields": {"marker": "Player/Body", "target": "#player"}}]},
    {"prefab": "Prefabs/Car", "name": "Player", "id": "player"}]})");
  ASSERT_TRUE(load("into"));
  EXPECT_EQ(errors(), std::vector<std::string>{});
  const Sample* s = component<Sample>("Holder");
  EXPECT_EQ(s->marker.get(), component<Marker>("Player/Body"));
  EXPECT_EQ(s->target.get(), find("Player"));
}

// An asset field names its file by content path without the extension, in an object with the key
// "asset".
TEST_F(ReferencesTest, PrefabAssetFieldsLoadPrefabs) {
  write("Prefabs/Cars/Common.json", R"({"name": "Common"})");
  writeScene("spawner", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "fields": {
    "spawn": {"asset": "Prefabs/Cars/Common"}}}]}]})");
  ASSERT_TRUE(load("spawner"));
  const Sample* s = component<Sample>("A");
  ASSERT_NE(s->spawn, nullptr);
  EXPECT_EQ(s->spawn->rootName(), "Common");
  // Loading the same path again returns the same object, so the field and later callers share one
  // Prefab.
  EXPECT_EQ(s->spawn.get(), Resources::load<Prefab>("Prefabs/Cars/Common").get());
}

}  // namespace
}  // namespace scene_test
