/*
 * Checks layer names, masks, the settings file that defines them and the matrix of layer pairs
 * that ignore each other. The fixture loads the game's own settings before each test; several
 * tests then load a small file of their own over it. The later tests run physics steps to see that
 * the matrix is applied per collider and follows changes made while objects exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/physics/recorder.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace engine;
using engine::physics::LayerMask;
using parking::testing::ContactRecorder;

class LayersTest : public parking::testing::PhysicsFixture {
 protected:
  int layer(const char* name) { return LayerMask::nameToLayer(name); }
};

TEST_F(LayersTest, ContentNamesTheGamesLayers) {
  struct Case { const char* name; int layer; };
  for (Case c : {Case{"Default", 0}, {"Ignore Raycast", 2}, {"chassie", 8}, {"Wheel", 9},
                 {"NoCollisionCount", 10}, {"HitObstacle", 12}}) {
    EXPECT_EQ(layer(c.name), c.layer) << c.name;
  }
  // A mask has one bit per layer: layers 8 and 9 give 256 + 512 = 768. An unknown name adds no bit
  // and does not spoil the others.
  EXPECT_EQ(LayerMask::getMask("chassie", "Wheel").value, (1u << 8) | (1u << 9));
  EXPECT_EQ(LayerMask::getMask("chassie", "no such layer").value, 1u << 8);
  LayerMask defaults = LayerMask::defaultRaycastLayers();
  // Layer 2 is "Ignore Raycast", which default rays leave out; the top layer, 31, is still
  // included.
  EXPECT_FALSE(defaults.contains(2));
  EXPECT_TRUE(defaults.contains(0));
  EXPECT_TRUE(defaults.contains(31));
}

TEST_F(LayersTest, BadEntriesAreReportedAndTheOthersApply) {
  parking::testing::TempFolder folder;
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before load opens it.
  std::ofstream(folder / "layers.json") << R"({"layers": {"8": "chassie", "40": "Nowhere", "x": "Bad", "9": 3},
      "ignoredCollisions": [["chassie", "Nowhere"], ["chassie"], ["chassie", "Default"]]})";
  // The capture must exist before load runs, as the messages are logged during the call.
  core::LogCapture log;
  // Load succeeds in spite of the bad entries: each is logged and skipped. It fails only when the
  // file as a whole is of no use, as in the next test.
  ASSERT_TRUE(physics::LayerSettings::load(folder / "layers.json"));
  // The list is compared in order: wrong keys and types first, then the number out of range, then
  // the pairs. Pair 0 is refused because "Nowhere" never became a layer.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Settings/layers.json: layers.x: expected a whole number as the key",
                             "Settings/layers.json: layers.9: expected a string",
                             "Settings/layers.json: layers.40: expected a layer from 0 to 31 and a name",
                             "Settings/layers.json: ignoredCollisions[0]: expected a pair of layer names",
                             "Settings/layers.json: ignoredCollisions[1]: expected a pair of layer names"}));
  EXPECT_EQ(layer("chassie"), 8);
  EXPECT_EQ(layer("Wheel"), -1) << "names come from the file alone";
  // "Default" is not in this file's names and still resolves to layer 0, so the third pair
  // applies.
  EXPECT_TRUE(physics().getIgnoreLayerCollision(8, 0));
}

TEST_F(LayersTest, AFileThatIsNoSettingsLeavesTheBuiltInNames) {
  parking::testing::TempFolder folder;
  // The first text is cut off and does not parse; the second is valid JSON but an array, not an
  // object.
  for (const char* text : {R"({"layers": {"8": "chassie",)", "[]"}) {
    std::ofstream(folder / "layers.json") << text;
    core::Status loaded = physics::LayerSettings::load(folder / "layers.json");
    ASSERT_FALSE(loaded) << text;
    EXPECT_EQ(loaded.error().rfind("Settings/layers.json: ", 0), 0u) << loaded.error();
  }
  EXPECT_FALSE(physics::LayerSettings::load(folder / "none.json"));
}

// One pair in the file sets both orders, (8, 12) and (12, 8), and leaves a layer's contact with
// itself alone.
TEST_F(LayersTest, TheSettingsFileSetsIgnoredPairs) {
  parking::testing::TempFolder folder;
  auto file = folder / "layers.json";
  std::ofstream(file) << R"({"layers": {"8": "chassie", "12": "HitObstacle"},
                            "ignoredCollisions": [["chassie", "HitObstacle"]]})";
  ASSERT_TRUE(physics::LayerSettings::load(file));
  EXPECT_TRUE(physics().getIgnoreLayerCollision(8, 12));
  EXPECT_TRUE(physics().getIgnoreLayerCollision(12, 8));
  EXPECT_FALSE(physics().getIgnoreLayerCollision(8, 8));
}

// Both balls start with their lower side 0.5 m above the ground. One comes to rest with its centre
// a radius up, at 0.5; the other falls freely for 1 s, nearly 5 m, through the slab.
TEST_F(LayersTest, TheMatrixDecidesWhatCollides) {
  ground(layer("NoCollisionCount"));
  physics().ignoreLayerCollision(layer("NoCollisionCount"), layer("HitObstacle"));
  auto* kept = ball("Kept", {0, 1, 0}, 0.5f, 1.0f, layer("chassie"));
  auto* lost = ball("Lost", {3, 1, 0}, 0.5f, 1.0f, layer("HitObstacle"));
  fixedSteps(50);
  EXPECT_NEAR(kept->transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(lost->transform().position().y, -1.0f);
}

TEST_F(LayersTest, CollidersOfOneBodyAreFilteredOneByOne) {
  ground();
  physics().ignoreLayerCollision(0, layer("HitObstacle"));
  auto* body = core::GameObject::create("Body");
  body->transform().setPosition({0, 1, 0});
  body->addComponent<physics::Rigidbody>();
  auto* rec = body->addComponent<ContactRecorder>();
  auto* low = core::GameObject::create("Low");  // reaches lower, but passes through the ground
  low->setLayer(layer("HitObstacle"));
  low->transform().setParent(&body->transform(), false);
  low->transform().setLocalPosition({0, -0.5f, 0});
  low->addComponent<physics::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  auto* high = core::GameObject::create("High");
  high->transform().setParent(&body->transform(), false);
  high->addComponent<physics::BoxCollider>()->setSize({2, 0.5f, 2});
  fixedSteps(60);
  // High's bottom face is 0.25 below the body's centre. Low reaches 0.75 below it, so the body
  // would rest at 0.75 if Low touched the ground.
  EXPECT_NEAR(body->transform().position().y, 0.25f, 0.05f);  // resting on High's bottom face
  for (const auto& e : rec->entries) {
    // An exit entry has no contacts, so this also fails if the body ever left the ground.
    ASSERT_FALSE(e.collision.contacts.empty());
    EXPECT_EQ(e.collision.contacts[0].thisCollider->gameObject().name(), "High");
  }
  EXPECT_EQ(rec->count("enter"), 1);
}

// The ball starts just touching the ground. Setting the layer does not move it; the next step
// drops the contact, reports the exit and lets gravity act, which adds about 0.2 m/s in 0.02 s.
TEST_F(LayersTest, ALayerChangeTakesEffectFromTheNextStep) {
  ground();
  physics().ignoreLayerCollision(0, layer("HitObstacle"));
  auto* b = ball("Ball", {0, 0.5f, 0});
  auto* rec = b->addComponent<ContactRecorder>();
  fixedSteps(20);
  ASSERT_EQ(rec->count("enter"), 1);
  float rest = b->transform().position().y;
  b->setLayer(layer("HitObstacle"));
  EXPECT_NEAR(b->transform().position().y, rest, 1e-6f);
  fixedSteps(1);
  EXPECT_EQ(rec->count("exit"), 1);
  EXPECT_LT(b->getComponent<physics::Rigidbody>()->velocity().y, -0.1f);
  fixedSteps(30);
  EXPECT_LT(b->transform().position().y, -1.0f);
}

}  // namespace
