/*
 * Hangs a sun effect on the player's car and scales its material's intensity by what a ray from
 * the camera hits. start() gathers the parts and launches searchTarget(), which waits for the car
 * and sets started once it is attached. From then on fixedUpdate() casts the ray and leaves the
 * result in hitted and tunnel, while update() turns those flags into a target level and moves
 * iCurrent towards it.
 */
#include "game/world/sun_environment.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/io.h"

namespace game::world {

using engine::core::GameObject;
using engine::core::Quaternion;
using engine::render::MeshRenderer;

namespace {
constexpr float kAboveHorizon = 2.0f;
constexpr float kSnap = 0.01f;
}  // namespace

void SunEnvironment::awake() {
  if (data::IO::Settings::Quality() == 0) engine::core::destroy(&gameObject());
}

void SunEnvironment::start() {
  environment = &transform();
  blend = transform().find("blend");
  sun = transform().find("sunFx");
  const int quality = data::IO::Settings::Quality();
  if (quality == 2 || quality == 3) {
    if (blend) {
      if (auto* r = blend->gameObject().getComponent<MeshRenderer>()) r->setEnabled(true);
    }
  } else if (blend) {
    // Quality levels other than 2 and 3 do without the blend child; the reference is cleared along
    // with it so that nothing here points at a destroyed object.
    engine::core::destroy(&blend->gameObject());
    blend.reset();
  }
  if (sun) {
    if (auto* r = sun->gameObject().getComponent<MeshRenderer>()) {
      r->setEnabled(true);
      // update() writes _Intensity to this shared material. Without a sun child or its renderer
      // myMat stays empty, and the level glides without being shown.
      myMat = r->sharedMaterial();
    }
  }
  state = lastState = stateCollection::Full;
  startRoutine(searchTarget());
}

engine::core::Routine SunEnvironment::searchTarget() {
  // Tries again at the end of each frame, so the car may appear after this component has started.
  while (true) {
    co_await engine::core::endOfFrame();
    GameObject* car = GameObject::find("Player/Car");
    if (!car) continue;
    transform().setParent(&car->transform(), false);
    transform().setLocalPosition({0, 0, 0});
    transform().setRotation(Quaternion::identity());
    if (GameObject* camObject = GameObject::find("Player/cam")) cam = camObject->getComponent<engine::render::Camera>();
    // Our mission scenes keep the camera rig beside the car, not under it: then the view test
    // looks through the scene's main camera.
    if (!cam) cam = engine::render::Camera::main();
    dummy = &GameObject::create("dummy")->transform();
    // Set last, because fixedUpdate() does nothing before the camera lookup and the dummy are
    // done.
    started = true;
    co_return;
  }
}

void SunEnvironment::fixedUpdate() {
  if (!started || !cam || !dummy) return;
  // Only the camera's yaw goes in, so looking up or down does not change the ray's pitch.
  dummy->setRotation(Quaternion::euler(-kAboveHorizon, cam->transform().eulerAngles().y, 0.0f));
  auto hit = engine::physics::PhysicsWorld::current().raycast(cam->transform().position(), dummy->forward(), kViewRange);
  hitted = hit.has_value();
  tunnel = hitted && hit->collider && hit->collider->gameObject().name() == "sunBlocker_Tunnel";
}

float SunEnvironment::wantedFor(stateCollection s) {
  switch (s) {
    case stateCollection::Tunnel: return 0.25f;
    case stateCollection::Bridge: return 0.5f;
    default: return 1.0f;
  }
}

void SunEnvironment::update() {
  transform().setRotation(Quaternion::identity());
  if (engine::core::Transform* parent = transform().parent()) {
    // Subtracting the parent's height cancels the car's climbs: with Height 50 and the car at 3,
    // the local offset is 47.
    transform().setLocalPosition({0.0f, Height - parent->position().y, 0.0f});
  }
  state = hitted ? (tunnel ? stateCollection::Tunnel : stateCollection::Bridge) : stateCollection::Full;
  if (state != lastState) {
    iWanted = wantedFor(state);
    lastState = state;
  }
  if (iWanted == iCurrent) return;
  const float step = engine::core::Time::deltaTime() * kGlidePerSecond;
  iCurrent += iWanted > iCurrent ? step : -step;
  // Landing exactly on iWanted lets the equality test above end the glide. At 60 frames a second a
  // step is about 0.0042, well inside the 0.01 window, and going from 1 to 0.25 takes about 3
  // seconds.
  if (std::fabs(iWanted - iCurrent) <= kSnap) iCurrent = iWanted;
  if (myMat) myMat->setFloat("_Intensity", iInit * iCurrent);
}

void SunEnvironment::registerType() {
  engine::core::registerEnum<stateCollection>("SunEnvironment/stateCollection",
                                              {{"Full", 0}, {"Bridge", 1}, {"Tunnel", 2}});
  engine::core::registerComponent<SunEnvironment>("SunEnvironment")
      .field("Height", &SunEnvironment::Height)
      .field("state", &SunEnvironment::state)
      .field("lastState", &SunEnvironment::lastState)
      .field("environment", &SunEnvironment::environment)
      .field("blend", &SunEnvironment::blend)
      .field("sun", &SunEnvironment::sun)
      .field("dummy", &SunEnvironment::dummy)
      .field("myMat", &SunEnvironment::myMat)
      .field("cam", &SunEnvironment::cam)
      .field("iInit", &SunEnvironment::iInit)
      .field("iWanted", &SunEnvironment::iWanted)
      .field("iCurrent", &SunEnvironment::iCurrent)
      .field("hitted", &SunEnvironment::hitted)
      .field("tunnel", &SunEnvironment::tunnel)
      .field("started", &SunEnvironment::started);
}

}  // namespace game::world
