// The car park's storeys as the mission scene draws them: a camera on one deck leaves the other
// deck out of its frame unless the ramp's opening is in its view, and a camera outside the
// building hides nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_queue.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::core::GameObject;
using engine::core::Vector3;
using engine::render::MeshRenderer;

class CarparkStoreysTest : public parking::testing::GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.preferences = parking::testing::borrowed(store_);
    options.device = parking::testing::borrowed(device_);
  }
  void SetUp() override {
    GameFixture::SetUp();
    game::data::IO::State::setLoadCar(1);
    game::data::IO::State::setLoadTheme(0);
    game::data::IO::State::setLoadMission(1);
    ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow("Carpark_Common"));
    step();
    camera_ = engine::render::Camera::main();
    ASSERT_NE(camera_, nullptr);
  }

  // The meshes of a storey's renderers, found under the scene's object at `path`.
  std::set<const engine::core::Mesh*> meshesUnder(const std::string& path) {
    std::set<const engine::core::Mesh*> out;
    GameObject* root = GameObject::find(path);
    EXPECT_NE(root, nullptr) << path;
    if (!root) return out;
    for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) out.insert(r->mesh().get());
    return out;
  }

  // Whether the camera, put at `eye` looking by `euler`, draws anything of the storey at `path`.
  bool draws(const std::string& path, Vector3 eye, Vector3 euler) {
    camera_->transform().setPosition(eye);
    camera_->transform().setEulerAngles(euler);
    engine::render::RenderQueue queue;
    queue.build(*camera_);
    std::set<const engine::core::Mesh*> storey = meshesUnder(path);
    for (const auto* batches : {&queue.opaque(), &queue.transparent()}) {
      for (const engine::render::DrawBatch& b : *batches) {
        if (storey.count(b.mesh.get())) return true;
      }
    }
    return false;
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
  engine::render::Camera* camera_ = nullptr;
};

TEST_F(CarparkStoreysTest, ADeckIsDrawnOnlyWhereTheSlabLetsTheEyeThrough) {
  // The lower deck's floor is at 0, the upper deck's at 4.2; the ramp's lane runs from x -5.5
  // to 22.5 between z 12.65 and 18, open to the sky above its upper part.
  struct Case {
    const char* what;
    const char* storey;
    Vector3 eye, euler;
    bool drawn;
  };
  const Case cases[] = {
      {"lower deck, looking away from the ramp", "Carpark/Meshes/upper", {-15, 1.7f, 0}, {10, 180, 0}, false},
      {"lower deck, looking up the ramp", "Carpark/Meshes/upper", {-12, 1.7f, 15}, {0, 90, 0}, true},
      {"upper deck, looking away from the ramp", "Carpark/Meshes/lower", {-15, 6, 0}, {20, 180, 0}, false},
      {"upper deck, looking down into the ramp", "Carpark/Meshes/lower", {14, 6, 8}, {35, 0, 0}, true},
      {"high above the ramp, looking down", "Carpark/Meshes/lower", {8, 30, 10}, {90, 0, 0}, true},
      {"high above the far end, looking down", "Carpark/Meshes/lower", {0, 20, -12}, {90, 0, 0}, false},
      {"outside the building, beside the upper deck", "Carpark/Meshes/lower", {-40, 6, -10}, {10, 90, 0}, true},
      {"upper deck, its own storey", "Carpark/Meshes/upper", {-15, 6, 0}, {20, 180, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(draws(c.storey, c.eye, c.euler), c.drawn) << c.what;
  }
}

}  // namespace
