// Prefab instances in scene files with overrides, instantiation of prefabs, and copies of live
// objects.
#include <string>
#include <vector>

#include "engine/scene/blueprint.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "tests/engine/scene/scene_fixture.h"

namespace scene_test {
namespace {

using engine::scene::instantiate;
using engine::scene::Prefab;
using engine::scene::Resources;

// Every test starts from the same stored prefab: a root with a Sample, a Car child holding two
// Markers, and an inactive Lights child with Brake below it. Only the second Marker has an id,
// "horn", so the tests can address one Marker by type and the other by id. Changing a value here
// shifts the expectations of several tests.
class PrefabTest : public SceneFixture {
 protected:
  void SetUp() override {
    // The base call comes first because it empties and recreates the content root; a file written
    // before it would be deleted.
    SceneFixture::SetUp();
    write("Prefabs/Cars/Common.json", R"({"name": "Common", "tag": "Car",
      "transform": {"position": [0, 0.5, 0]},
      "components": [{"type": "Sample", "fields": {"label": "car", "count": 1, "inner": {"speed": 7}}}],
      "children": [
        {"name": "Car", "components": [{"type": "Marker", "fields": {"value": 1}},
                                       {"type": "Marker", "id": "horn", "fields": {"value": 2}}]},
        {"name": "Lights", "active": false, "children": [{"name": "Brake"}]}]})");
  }
};

// Override keys are object paths below the prefab root, with "." for the root itself. Inside
// "components" a key is either a type name or "#" and a component id. One instance uses all these
// forms and a second uses none, so a change leaking into the shared prefab would show up.
TEST_F(PrefabTest, InstancesTakeOverridesAddedComponentsAndChildren) {
  // "Lights/Brake" is looked up by the name stored in the prefab, although the same override
  // renames that object to Stop. The "components" and "children" beside "overrides" add to the
  // instance's root, while "addComponents" and "addChildren" add to the object the key names.
  writeScene("garage", R"({"objects": [
    {"prefab": "Prefabs/Cars/Common", "name": "Player", "transform": {"position": [5, 0, 0]},
     "overrides": {
       ".": {"tag": "Player", "components": {"Sample": {"fields": {"count": 9, "inner": {"anchor": "BottomRight"}}}}},
       "Car": {"components": {"Marker": {"fields": {"value": 10}}, "#horn": {"enabled": false}},
               "addComponents": [{"type": "Probe"}], "addChildren": [{"name": "Seat"}]},
       "Lights": {"active": true},
       "Lights/Brake": {"name": "Stop"}},
     "components": [{"type": "Marker", "fields": {"value": 3}}],
     "children": [{"name": "Trailer"}]},
    {"prefab": "Prefabs/Cars/Common"}]})");
  ASSERT_TRUE(load("garage"));
  EXPECT_EQ(errors(), std::vector<std::string>{});

  GameObject* player = find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->transform().localPosition(), Vector3(5.0f, 0.0f, 0.0f));  // replaces the stored position
  const Sample* s = player->getComponent<Sample>();
  EXPECT_EQ(s->label, "car");
  // The prefab stores 1 and the override names 9. The label is not named by the override, so it
  // keeps the prefab's "car".
  EXPECT_EQ(s->count, 9);
  EXPECT_FLOAT_EQ(s->inner.speed, 7.0f);  // a record override changes only what it names
  EXPECT_EQ(s->inner.anchor, Anchor::BottomRight);
  // The prefab root has no Marker, so this one comes from the instance's own "components" list.
  EXPECT_EQ(player->getComponent<Marker>()->value, 3);

  std::vector<Marker*> car = find("Player/Car")->getComponents<Marker>();
  ASSERT_EQ(car.size(), 2u);
  // The key "Marker" reaches the first Marker, changing 1 to 10, while "#horn" reaches the second
  // and only disables it.
  EXPECT_EQ(car[0]->value, 10);
  EXPECT_FALSE(car[1]->enabled());
  EXPECT_NE(component<Probe>("Player/Car"), nullptr);
  EXPECT_NE(find("Player/Car/Seat"), nullptr);
  EXPECT_NE(find("Player/Trailer"), nullptr);
  // Being active in the hierarchy needs the object and its parents active, so this covers Player
  // as well as the override on Lights.
  EXPECT_TRUE(find("Player/Lights")->activeInHierarchy());
  // The object is found under its new name, still below Lights.
  EXPECT_NE(find("Player/Lights/Stop"), nullptr);

  // The second instance is untouched by the first one's overrides.
  GameObject* plain = find("Common");
  // The second instance gives no name, so it takes the prefab root's name, "Common".
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->tag(), "Car");
  EXPECT_EQ(plain->transform().localPosition(), Vector3(0.0f, 0.5f, 0.0f));
  EXPECT_EQ(plain->getComponent<Sample>()->count, 1);
  EXPECT_EQ(component<Marker>("Common/Car")->value, 1);
  // The lookup must return inactive objects too, or there would be nothing to call activeSelf()
  // on.
  EXPECT_FALSE(find("Common/Lights")->activeSelf());
}

// Three layers set the same Sample. The count goes from 1 in Common to 2 in Convoy to 3 in the
// scene, and the label goes from "car" to "lead" and stays there because the scene does not name
// it.
TEST_F(PrefabTest, NestedPrefabsApplyInnerThenOuterOverrides) {
  write("Prefabs/Convoy.json", R"({"name": "Convoy", "children": [
    {"prefab": "Prefabs/Cars/Common", "name": "Lead",
     "overrides": {".": {"components": {"Sample": {"fields": {"count": 2, "label": "lead"}}}}}}]})");
  // The key "Lead" is the name Convoy gave the inner instance, not the name "Common" stored in the
  // inner prefab.
  writeScene("convoy", R"({"objects": [{"prefab": "Prefabs/Convoy",
    "overrides": {"Lead": {"components": {"Sample": {"fields": {"count": 3}}}}}}]})");
  ASSERT_TRUE(load("convoy"));
  EXPECT_EQ(errors(), std::vector<std::string>{});
  const Sample* lead = component<Sample>("Convoy/Lead");
  ASSERT_NE(lead, nullptr);
  EXPECT_EQ(lead->count, 3);
  EXPECT_EQ(lead->label, "lead");
}

// A bad override is logged and skipped, and the scene still loads with the rest of the prefab in
// place.
TEST_F(PrefabTest, OverrideProblemsAreReported) {
  writeScene("bad", R"({"objects": [{"prefab": "Prefabs/Cars/Common", "name": "P", "overrides": {
      "Nope": {"active": false},
      "Car": {"components": {"Probe": {"fields": {}}, "#nohorn": {}, "Marker": {"fields": {"valu": 1}}}}}}]})");
  ASSERT_TRUE(load("bad"));
  // Comparing whole vectors fixes the order as well as the texts: the lines follow the order of
  // the keys in the file. An unknown object is reported against the instance, a bad component or
  // field against the object it was meant for.
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "Scenes/bad.json: object 'P', overrides.Nope: no object 'Nope' in prefab 'Prefabs/Cars/Common'",
                          "Scenes/bad.json: object 'P/Car', Probe: no such component on this object of the prefab",
                          "Scenes/bad.json: object 'P/Car', #nohorn: no such component on this object of the prefab",
                          "Scenes/bad.json: object 'P/Car', Marker.valu: unknown field",
                      }));
  EXPECT_TRUE(find("P/Lights") != nullptr);
}

// With no name in the file and no prefab to take one from, the object is called after the last
// part of the prefab path, "Nope". Its added component and child are still built.
TEST_F(PrefabTest, AMissingPrefabLeavesAnEmptyObjectWithWhatTheFileAdds) {
  writeScene("missing", R"({"objects": [{"prefab": "Prefabs/Cars/Nope", "components": [{"type": "Marker"}],
                                          "children": [{"name": "Inside"}]}]})");
  ASSERT_TRUE(load("missing"));
  EXPECT_EQ(errors(), std::vector<std::string>{"Scenes/missing.json: object 'Nope', prefab: missing prefab 'Prefabs/Cars/Nope'"});
  EXPECT_NE(component<Marker>("Nope"), nullptr);
  EXPECT_NE(find("Nope/Inside"), nullptr);
}

// The inner use of Loop is cut off while the prefab is being loaded, so the load ends and still
// returns a usable prefab.
TEST_F(PrefabTest, APrefabThatContainsItselfIsReportedNotFollowed) {
  write("Prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]})");
  auto prefab = Resources::load<Prefab>("Prefabs/Loop");
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(errors(), std::vector<std::string>{
                          "Prefabs/Loop.json: object 'Loop/Loop', prefab: prefab 'Prefabs/Loop' contains itself"});
  // The two nodes are the root and the child that named the prefab again; the child stays as a
  // node but is not expanded.
  EXPECT_EQ(prefab->blueprint().nodes().size(), 2u);
}

TEST_F(PrefabTest, UnreadablePrefabFilesAreReportedOnce) {
  write("Prefabs/Broken.json", R"({"name": )");
  EXPECT_EQ(Resources::load<Prefab>("Prefabs/Broken"), nullptr);
  std::vector<std::string> e = errors();
  ASSERT_EQ(e.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test. The parser's own
  // wording after the prefix is left open.
  EXPECT_EQ(e[0].rfind("Prefabs/Broken.json: invalid JSON: ", 0), 0u) << e[0];
}

// The position passed in is a world position even when a parent is given. With the parent at x =
// 10, a local reading would put the car at x = 11 instead of 1.
TEST_F(PrefabTest, InstantiateNamesTheCopyAndPlacesItInTheWorld) {
  auto prefab = Resources::load<Prefab>("Prefabs/Cars/Common");
  ASSERT_NE(prefab, nullptr);
  GameObject* parent = GameObject::create("Parking");
  parent->transform().setPosition({10.0f, 0.0f, 0.0f});
  GameObject* car = instantiate(*prefab, Vector3(1.0f, 2.0f, 3.0f), Quaternion::euler(0, 90, 0), &parent->transform());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Common(Clone)");
  EXPECT_NE(find("Parking/Common(Clone)/Car"), nullptr);
  Vector3 p = car->transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 3.0f, 1e-5f);
  // A quaternion and its negation describe the same rotation, so the absolute value of the dot
  // product is compared; it is near 1 for equal rotations.
  EXPECT_GT(std::fabs(Quaternion::dot(car->transform().rotation(), Quaternion::euler(0, 90, 0))), 0.9999f);

  // Without a placement argument the copy keeps the position stored in the prefab root.
  GameObject* stored = instantiate(*prefab);
  EXPECT_EQ(stored->transform().position(), Vector3(0.0f, 0.5f, 0.0f));  // the stored placement
  EXPECT_EQ(stored->getComponent<Sample>()->label, "car");
}

class CloneTest : public SceneFixture {};

// Covers the three kinds of reference in a copy: to another object inside the copied tree, to the
// component itself, and to something outside the tree. The first two must point at the copies, the
// last must stay as it was.
TEST_F(CloneTest, CopiesFieldsAndMovesInnerReferencesToTheCopies) {
  GameObject* outside = GameObject::create("Outside");
  GameObject* root = GameObject::create("Root");
  root->setTag("Player");
  root->setLayer(3);
  GameObject* child = GameObject::create("Child");
  child->transform().setParent(&root->transform(), false);
  child->transform().setLocalPosition({0.0f, 1.0f, 0.0f});
  GameObject* hidden = GameObject::create("Hidden");
  hidden->transform().setParent(&root->transform(), false);
  hidden->setActive(false);

  auto* marker = child->addComponent<Marker>();
  marker->value = 4;
  auto* s = root->addComponent<Sample>();
  s->label = "orig";
  s->inner.speed = 9.0f;
  // The track puts references inside a record inside a list, so the remapping has to go down into
  // nested fields and not just the component's own.
  s->tracks = {Track{"t", Ref<Transform>(&child->transform()), Ref<GameObject>(outside), Inner{}}};
  s->marker = marker;
  s->target = outside;
  s->peer = s;
  auto* disabled = hidden->addComponent<Marker>();
  disabled->setEnabled(false);

  GameObject* copy = instantiate(*root, Vector3(0.0f, 0.0f, 5.0f), Quaternion::identity());
  EXPECT_EQ(errors(), std::vector<std::string>{});
  EXPECT_EQ(copy->name(), "Root(Clone)");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->layer(), 3);
  EXPECT_EQ(copy->transform().position(), Vector3(0.0f, 0.0f, 5.0f));
  Transform* copiedChild = copy->transform().find("Child");
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_EQ(copiedChild->localPosition(), Vector3(0.0f, 1.0f, 0.0f));
  Transform* copiedHidden = copy->transform().find("Hidden");
  ASSERT_NE(copiedHidden, nullptr);
  EXPECT_FALSE(copiedHidden->gameObject().activeSelf());
  EXPECT_FALSE(copiedHidden->gameObject().getComponent<Marker>()->enabled());

  const Sample* c = copy->getComponent<Sample>();
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, s);
  EXPECT_EQ(c->label, "orig");
  EXPECT_FLOAT_EQ(c->inner.speed, 9.0f);
  // The reference must lead to the Marker on the copied child; the original marker has the same
  // value, so only the pointer tells them apart.
  EXPECT_EQ(c->marker.get(), copiedChild->gameObject().getComponent<Marker>());
  EXPECT_EQ(c->marker->value, 4);
  // The original pointed at itself, so the copy must point at itself and not back at the original.
  EXPECT_EQ(c->peer.get(), c);
  EXPECT_EQ(c->target.get(), outside);  // outside the copied tree: kept
  ASSERT_EQ(c->tracks.size(), 1u);
  EXPECT_EQ(c->tracks[0].startPos.get(), copiedChild);
  EXPECT_EQ(c->tracks[0].Group.get(), outside);
  EXPECT_EQ(s->marker.get(), marker);  // the original is unchanged
}

// The journal line is written inside awake(), so "peer=mine" proves that the reference and the
// label it leads to were both set before the hook ran.
TEST_F(CloneTest, TheCopyWakesWithItsReferencesSet) {
  GameObject* root = GameObject::create("Root");
  auto* s = root->addComponent<Sample>();
  s->label = "mine";
  auto* probe = root->addComponent<Probe>();
  probe->peer = s;
  // Drops whatever the original Probe recorded while it was being set up, leaving the copy's lines
  // alone.
  Probe::journal().clear();
  instantiate(*root, &root->transform());  // under the original: its children are taken first
  EXPECT_EQ(Probe::journal(), std::vector<std::string>{"awake Root(Clone) peer=mine"});
  // The root gains exactly one child, and that child has none: the copy does not contain itself.
  EXPECT_EQ(root->transform().childCount(), 1u);
  EXPECT_EQ(root->transform().child(0)->childCount(), 0u);
}

// A component whose type was never registered is left out with one error, and the other components
// of the object are still copied.
TEST_F(CloneTest, ComponentsOfUnregisteredTypesAreReported) {
  class Unregistered : public Component {};
  GameObject* root = GameObject::create("Root");
  root->addComponent<Unregistered>();
  root->addComponent<Marker>()->value = 2;
  GameObject* copy = instantiate(*root);
  EXPECT_EQ(errors(), std::vector<std::string>{
                          "[Instantiate]: object 'Root': a component of an unregistered type is not copied"});
  EXPECT_EQ(copy->components().size(), 2u);  // transform and marker
  EXPECT_EQ(copy->getComponent<Marker>()->value, 2);
}

}  // namespace
}  // namespace scene_test
