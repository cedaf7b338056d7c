/*
 * Checks how cameras are chosen and ordered, how points are converted between world and screen,
 * and what a frame does without a window. The main camera is picked by tag and enabled state,
 * while the current camera is set by drawing and so needs a frame to run first. A small component
 * samples it at the end of a frame through a routine. The projection numbers rest on a screen of
 * 1280 by 720.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/renderer.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::render;
using engine::core::GameObject;
using engine::core::Vector3;

class CameraTest : public parking::testing::WorldFixture {
 protected:
  Camera* camera(const char* name, float depth = 0.0f, const char* tag = "Untagged") {
    GameObject* go = GameObject::create(name);
    go->setTag(tag);
    auto* c = go->addComponent<Camera>();
    c->depth = depth;
    return c;
  }
};

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = camera("first");
  Camera* tagged = camera("cam", 0, "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  // Disabling the component and deactivating its object must both take a camera out of the choice,
  // so each is tried on its own.
  tagged->setEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  tagged->setEnabled(true);
  tagged->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), first);
  first->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// Records which camera is current at the end of the frame, as glow sprites look for it.
class CurrentWatcher : public engine::core::Component {
 public:
  Camera* seen = nullptr;
  void start() override { startRoutine(watch()); }
  engine::core::Routine watch() {
    // An ordinary update would look too early; by the end of the frame the cameras have had their
    // turn.
    co_await engine::core::endOfFrame();
    seen = Camera::current();
  }
};

TEST_F(CameraTest, CurrentIsTheCameraDrawingLastInDepthOrder) {
  EXPECT_EQ(Camera::current(), nullptr);
  // The overlay is created first but has the greater depth, so a list in creation order would fail
  // the comparison below.
  Camera* overlay = camera("overlay", 5);
  Camera* scene = camera("scene", -1, "MainCamera");
  auto* watcher = GameObject::create("watcher")->addComponent<CurrentWatcher>();
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{scene, overlay}));
  step();
  EXPECT_EQ(watcher->seen, overlay);
  EXPECT_EQ(Camera::current(), overlay);
  engine::core::destroy(&overlay->gameObject());
  step(2);
  EXPECT_EQ(Camera::current(), scene);
}

TEST_F(CameraTest, WorldAndScreenPointsMapBothWays) {
  Camera* c = camera("cam");
  c->transform().setPosition({0, 2, -10});
  c->fieldOfView = 60.0f;
  Vector3 centre = c->worldToScreenPoint({0, 2, 0});
  EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // Half the vertical view at 10 m is tan(30°) * 10: the top edge of the screen.
  Vector3 top = c->worldToScreenPoint({0, 2 + 5.7735f, 0});
  EXPECT_NEAR(top.y, 720.0f, 0.05f);
  EXPECT_GT(c->worldToScreenPoint({1, 2, 0}).x, 640.0f) << "x grows to the right";
  EXPECT_LT(c->worldToScreenPoint({0, 2, -20}).z, 0.0f) << "behind the camera";

  // The screen point carries the distance from the camera in z, here 25 - (-10) = 35. Without it
  // the way back could give only a direction, not this point.
  Vector3 p{3, -1, 25};
  Vector3 back = c->screenToWorldPoint(c->worldToScreenPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-3f);
  EXPECT_NEAR(back.y, p.y, 1e-3f);
  EXPECT_NEAR(back.z, p.z, 1e-3f);

  // The camera now fills the right half of the screen, from x = 640 to 1280. The same world point
  // moves to the middle of that half, 960, and the aspect follows the smaller width.
  c->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  EXPECT_NEAR(c->worldToScreenPoint({0, 2, 0}).x, 960.0f, 1e-3f);
  EXPECT_FLOAT_EQ(c->aspect(), 640.0f / 720.0f);
}

TEST_F(CameraTest, HeadlessFramesClearTheDrawListAndTakeNoScreenshot) {
  // A quad is queued by hand so that the frame has something to discard. Without a window nothing
  // draws it, and a list that was not emptied would grow from frame to frame.
  DrawList2D::current().add(Quad2D{});
  step();
  EXPECT_TRUE(DrawList2D::current().quads().empty());
  EXPECT_FALSE(Renderer::current().hasGraphics());
  engine::core::LogCapture log;
  EXPECT_FALSE(Renderer::current().saveScreenshot(::testing::TempDir() + "never.png"));
  EXPECT_TRUE(log.contains("no screenshot without a window"));
}

}  // namespace
