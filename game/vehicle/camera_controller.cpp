/*
 * Places the camera each frame in one of four views of the player car: chasing it, riding on a
 * bonnet mount, looking down from above, or standing still for the opening shot. start sets the
 * lens and the chase values; lateUpdate finds the car, places the camera for ViewMode and, in the
 * chase view, lets pullIn rewrite distance, height, pitchAngle and fov for the next frame's
 * placeChase. The car's controls change ViewMode and yawAngle from outside. The static view hands
 * over to the view from the settings once it is released or one of its scene points is missing.
 */
#include "game/vehicle/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/data/io.h"

namespace game::vehicle {

using engine::core::Quaternion;
using engine::core::Time;
using engine::core::Transform;
using engine::core::Vector3;
namespace mathf = engine::core::mathf;

namespace {

constexpr float kNearClip = 1.0f;
constexpr float kFarClip = 450.0f;
constexpr float kOpeningShotSeconds = 4.0f;
constexpr float kPullInDecay = 0.1f;  // per frame
// Just short of 90 degrees, where yaw and roll would turn about the same axis.
constexpr float kTopPitch = 88.0f;
// The pulled-in views clip close to the lens, so that the car in front of them stays whole.
constexpr float kPulledInNearClip = 0.3f;
// Under a low ceiling the top view stands back from the car by up to this much and widens.
constexpr float kUnderCeilingReach = 5.5f;
constexpr float kUnderCeilingFov = 65.0f;

// Gives an empty reference when the scene has no such object, so callers test the result before
// use.
engine::core::Ref<Transform> transformOf(const char* name) {
  engine::core::GameObject* go = engine::core::GameObject::find(name);
  return go ? &go->transform() : nullptr;
}

}  // namespace

// Running state is registered beside the settings. start overwrites distance, height, pitchAngle,
// fov and yawAngle, so the chase view is tuned through DefaultValues and not through those fields.
void CameraController::registerType() {
  using namespace engine::core;
  registerEnum<ViewModes>("CameraController/ViewModes", {{"Far", 0}, {"Near", 1}, {"Top", 2}, {"Static", 3}});
  registerStruct<DefaultValue>("CameraController/DefaultValue")
      .field("Distance", &DefaultValue::Distance)
      .field("Height", &DefaultValue::Height)
      .field("Pitch", &DefaultValue::Pitch)
      .field("Fov", &DefaultValue::Fov)
      .field("TopViewHeight", &DefaultValue::TopViewHeight)
      .field("TopViewFov", &DefaultValue::TopViewFov);
  registerStruct<BonnetValue>("CameraController/BonnetValue").field("Fov", &BonnetValue::Fov);
  registerStruct<NearValue>("CameraController/NearValue")
      .field("enable", &NearValue::enable)
      .field("detector", &NearValue::detector)
      .field("range", &NearValue::range)
      .field("Distance", &NearValue::Distance)
      .field("Height", &NearValue::Height)
      .field("Pitch", &NearValue::Pitch)
      .field("Fov", &NearValue::Fov);
  registerStruct<StaticValue>("CameraController/StaticValue")
      .field("Fov", &StaticValue::Fov)
      .field("testMode", &StaticValue::testMode);
  registerComponent<CameraController>("CameraController")
      .field("camTarget", &CameraController::camTarget)
      .field("camNearFrontTraget", &CameraController::camNearFrontTraget)
      .field("camNearRearTraget", &CameraController::camNearRearTraget)
      .field("topViewTarget", &CameraController::topViewTarget)
      .field("CarparkColor", &CameraController::CarparkColor)
      .field("ChannelColor", &CameraController::ChannelColor)
      .field("fovApplySpeed", &CameraController::fovApplySpeed)
      .field("automaticReverse", &CameraController::automaticReverse_)
      .field("ViewMode", &CameraController::ViewMode)
      .field("DefaultValues", &CameraController::DefaultValues)
      .field("BonnetValues", &CameraController::BonnetValues)
      .field("NearValues", &CameraController::NearValues)
      .field("StaticValues", &CameraController::StaticValues)
      .field("selectTarget", &CameraController::selectTarget_)
      .field("addYaw", &CameraController::addYaw_)
      .field("nearFac", &CameraController::nearFac_)
      .field("staticCamPos", &CameraController::staticCamPos_)
      .field("staticTarPos", &CameraController::staticTarPos_)
      .field("releaseStatic", &CameraController::releaseStatic_)
      .field("fovIsLerping", &CameraController::fovIsLerping_)
      .field("distance", &CameraController::distance)
      .field("height", &CameraController::height)
      .field("yawAngle", &CameraController::yawAngle)
      .field("pitchAngle", &CameraController::pitchAngle)
      .field("fov", &CameraController::fov)
      .field("rotationDamping", &CameraController::rotationDamping_)
      .field("heightDamping", &CameraController::heightDamping_)
      .field("currentYawRotationAngle", &CameraController::currentYawRotationAngle_)
      .field("wantedYawRotationAngle", &CameraController::wantedYawRotationAngle_)
      .field("currentHeight", &CameraController::currentHeight_)
      .field("wantedHeight", &CameraController::wantedHeight_)
      .field("myTransform", &CameraController::myTransform)
      .field("kmh", &CameraController::kmh)
      .field("reverse", &CameraController::reverse)
      .field("setYaw", &CameraController::setYaw_)
      .field("myRayTransform", &CameraController::myRayTransform_);
}

void CameraController::start() {
  myTransform = &transform();
  // A helper object that serves as the origin and direction of pullIn's ray; pullIn uses it
  // without a test, so start has to run first.
  myRayTransform_ = &engine::core::GameObject::create("camRayPoint")->transform();
  if (engine::render::Camera* cam = camera()) {
    cam->nearClipPlane = kNearClip;
    cam->farClipPlane = kFarClip;
    // Theme 0 takes the car park colour, every other theme the channel colour.
    cam->backgroundColor = data::IO::State::LoadTheme() == 0 ? CarparkColor : ChannelColor;
  }
  automaticReverse_ = data::IO::Settings::AutoReverse() == 1;
  // Starting from the current direction keeps placeChase from seeing a change of direction in its
  // first frame and resetting the yaw.
  setYaw_ = reverse;
  distance = DefaultValues.Distance;
  height = DefaultValues.Height;
  pitchAngle = DefaultValues.Pitch;
  fov = DefaultValues.Fov;
  yawAngle = 0.0f;
  staticCamPos_ = transformOf("_staticCamPos");
  staticTarPos_ = transformOf("_staticTarPos");
  // In test mode the timer does not run, so the static shot stays as long as both its points
  // exist.
  if (!StaticValues.testMode) startRoutine(staticTimer());
}

// Only raises the flag; placeStatic changes the view the next time it runs.
engine::core::Routine CameraController::staticTimer() {
  co_await engine::core::waitSeconds(kOpeningShotSeconds);
  releaseStatic_ = true;
}

void CameraController::lateUpdate() {
  // Until a target is known, a frame does nothing but search, and placing begins the frame after
  // it is found. The mounts are looked up in this branch alone, so one that is still missing when
  // camTarget turns up is not searched for again while the target lasts.
  if (!camTarget) {
    camTarget = transformOf("camTarget");
    // The player car is made after the rig's scene was built, so a scene cannot point the rig
    // at the car's bonnet mounts and top-view point: they are found with its camera target.
    if (!camNearFrontTraget) camNearFrontTraget = transformOf("camNearFront");
    if (!camNearRearTraget) camNearRearTraget = transformOf("camNearRear");
    if (!topViewTarget) topViewTarget = transformOf("topViewTarget");
    return;
  }
  // Passes on the position from before this frame's move.
  data::IO::setActorPosition(transform().position());
  switch (ViewMode) {
    case ViewModes::Far: placeChase(*camTarget); break;
    case ViewModes::Near: placeBonnet(); break;
    case ViewModes::Top: placeTop(); break;
    case ViewModes::Static: placeStatic(); break;
  }
  // ViewMode is tested after the switch because placeStatic may just have changed it. The values
  // pullIn sets take effect in the next frame's placeChase.
  if (NearValues.enable && ViewMode == ViewModes::Far && camTarget) pullIn(*camTarget);
}

// The chase view swings after the car's heading and height at its damping rates.
void CameraController::placeChase(const Transform& target) {
  // Acts only when the direction changes, so a yaw the player has spun to stays until the car next
  // switches between forward and reverse.
  if (automaticReverse_ && reverse != setYaw_) {
    setYaw_ = reverse;
    yawAngle = reverse ? 180.0f : 0.0f;
  }
  // Brings the yaw back below half a turn without changing the heading: 180 becomes -180, and 190
  // becomes -170.
  if (yawAngle >= 180.0f) yawAngle -= 360.0f;
  Transform& me = transform();
  Vector3 at = target.position();
  wantedYawRotationAngle_ = target.eulerAngles().y + yawAngle + addYaw_;
  // A view pulled in close may look steeply down, where its heading says little: it keeps the
  // heading it swung to.
  if (!occlusion_.pulledIn()) currentYawRotationAngle_ = me.eulerAngles().y;
  // Under a low ceiling the view keeps its distance and comes down below it at once.
  const float rise = CameraOcclusion::clearHeight(at, height, carBody());
  wantedHeight_ = at.y + rise;
  // Starts from where the camera really is, which includes any shift the occlusion made in the
  // last frame.
  currentHeight_ = me.position().y;
  float dt = Time::deltaTime();
  currentYawRotationAngle_ = mathf::lerpAngle(currentYawRotationAngle_, wantedYawRotationAngle_, rotationDamping_ * dt);
  // The minimum makes the view ease upwards but drop at once. At a step of 0.1, going from 2 to a
  // wanted 3 gives 2.1, while going from 5 to 3 would give 4.8 and is cut to 3.
  currentHeight_ = std::min(mathf::lerp(currentHeight_, wantedHeight_, heightDamping_ * dt), wantedHeight_);
  // Built from the yaw alone, so distance is measured level and the height can be set on its own
  // below.
  Vector3 behind = Quaternion::euler(0.0f, currentYawRotationAngle_, 0.0f) * Vector3::forward();
  Vector3 place = at - behind * distance;
  place.y = currentHeight_;
  // Comes after the height is set, because the occlusion needs the complete wanted place to work
  // on.
  place = occlusion_.resolve(at, place, carBody(), dt);
  me.setPosition(place);
  // pitchAngle works here as a height offset of the aim point, not as degrees. With height 3,
  // pitchAngle -1 and a free rise of 3, the camera looks at a point 2 above the target; with a
  // rise of only 1.5 the aim is held at 1.5.
  me.lookAt(Vector3(at.x, at.y + std::min(height + pitchAngle, rise), at.z));
  setNearClip(occlusion_.pulledIn() || rise < height);
  engine::render::Camera* cam = camera();
  // While applyFov is running it owns the field of view; writing it here would cut its easing
  // short.
  if (cam && cam->fieldOfView != fov && !fovIsLerping_) cam->fieldOfView = fov;
}

// Slow, the bonnet view eases after the mount; from 20 km/h up it copies it.
void CameraController::placeBonnet() {
  // In reverse the view sits on the rear mount. If the mount is missing, the camera stays where it
  // was.
  selectTarget_ = reverse ? camNearRearTraget : camNearFrontTraget;
  if (!selectTarget_) return;
  Transform& me = transform();
  me.setPosition(selectTarget_->position());
  // Only the rotation eases, the position is copied at once. At 10 km/h the step is 0.5; at a
  // standstill the time term takes over and gives 0.2 at 60 frames per second, so the view still
  // catches up.
  float t = std::max(kmh * 0.05f, Time::deltaTime() * 12.0f);
  me.setRotation(Quaternion::lerp(me.rotation(), selectTarget_->rotation(), t));
  setFieldOfView(BonnetValues.Fov);
}

void CameraController::placeTop() {
  setFieldOfView(DefaultValues.TopViewFov);
  if (!topViewTarget) return;
  Transform& me = transform();
  const Vector3 above = topViewTarget->position();
  const float wanted = DefaultValues.TopViewHeight;
  const float rise = CameraOcclusion::clearHeight(above, wanted, carBody());
  // The small tolerance keeps rounding in the clear height from counting as a ceiling.
  if (rise < wanted - 1e-3f) {
    placeTopUnderCeiling(above, rise);
    return;
  }
  setNearClip(false);
  // Only the height eases; sideways the camera sticks to the target at once.
  float y = mathf::lerp(me.position().y, above.y + wanted, Time::deltaTime() * 3.0f);
  me.setPosition({above.x, y, above.z});
  me.setRotation(Quaternion::euler(kTopPitch, topViewTarget->eulerAngles().y, 0.0f));
}

// Straight above the car a low ceiling leaves no room for a view of the bay: the camera goes up
// to just under it and back behind the car, looking steeply down at it, as far as the walls let it.
void CameraController::placeTopUnderCeiling(const Vector3& above, float rise) {
  Vector3 back = -topViewTarget->forward();
  back.y = 0.0f;
  // If the target points almost straight up or down, nothing level is left to normalize, so the
  // world's backward direction is used.
  back = back.sqrMagnitude() > 1e-6f ? back.normalized() : -Vector3::forward();
  // The camera goes back by as much as it lacks in height, up to the cap. For a TopViewHeight of
  // 10, a rise of 7 gives 3 back, and a rise of 3 would give 7 but is held at 5.5.
  const float reach = std::min(kUnderCeilingReach, DefaultValues.TopViewHeight - rise);
  const Vector3 wanted = above + Vector3::up() * rise + back * reach;
  Transform& me = transform();
  // Uses its own occlusion object, so its state does not mix with that of the chase view.
  me.setPosition(topOcclusion_.resolve(above, wanted, carBody(), Time::deltaTime()));
  me.lookAt(above);
  setFieldOfView(kUnderCeilingFov);
  setNearClip(true);
}

void CameraController::placeStatic() {
  if (!releaseStatic_ && staticCamPos_ && staticTarPos_) {
    transform().setPosition(staticCamPos_->position());
    transform().lookAt(staticTarPos_->position());
    return;
  }
  // Reached once per static shot, since ViewMode changes right below. The routine eases the lens
  // from its present field of view to the chase value.
  startRoutine(applyFov());
  int preferred = data::IO::Settings::DefaultCam();
  ViewMode = preferred == 0 ? ViewModes::Far : preferred == 1 ? ViewModes::Near : ViewModes::Top;
}

// Something close behind the chase view pulls the camera in and up; once it is gone the view
// eases back a tenth per frame.
void CameraController::pullIn(const Transform& target) {
  Transform& ray = *myRayTransform_;
  // Lifted one unit above the target, so the ray does not start at the target's own height.
  ray.setPosition(target.position() + Vector3::up());
  // The chase's heading, not the camera's: a camera pulled in close looks steeply down.
  ray.setRotation(Quaternion::euler(0.0f, currentYawRotationAngle_, 0.0f));
  NearValue& nv = NearValues;
  auto hit = engine::physics::PhysicsWorld::current().raycast(ray.position(), -ray.forward(), nv.range);
  if (hit) {
    nv.detector = *hit;
    // The nearer the hit, the stronger the pull: with a range of 4, a hit at 1 gives 0.75. A range
    // of zero counts as a full pull and avoids the division.
    nearFac_ = nv.range > 0.0f ? 1.0f - std::min(hit->distance, nv.range) / nv.range : 1.0f;
  } else if (nearFac_ > 0.0f) {
    // From a full pull the way back takes about ten frames, whatever their length. The clamp below
    // catches the last step when it goes under 0.
    nearFac_ -= kPullInDecay;
  }
  nearFac_ = mathf::clamp01(nearFac_);
  // Each value is computed afresh from DefaultValues, so repeated pulls do not add up. A Distance
  // of 6 with a near Distance of 2 and a factor of 0.75 gives 4.5.
  distance = DefaultValues.Distance - nv.Distance * nearFac_;
  height = DefaultValues.Height + nv.Height * nearFac_;
  pitchAngle = DefaultValues.Pitch + nv.Pitch * nearFac_;
  fov = DefaultValues.Fov + nv.Fov * nearFac_;
}

// Runs for 1 / fovApplySpeed seconds, so a speed of 0.5 takes two; the speed must be above zero
// for the loop to end. The target fov is read anew at each step, so changes by pullIn are
// followed.
engine::core::Routine CameraController::applyFov() {
  fovIsLerping_ = true;
  float t = 0.0f;
  engine::render::Camera* cam = camera();
  float from = cam ? cam->fieldOfView : fov;
  while (t < 1.0f) {
    t += Time::deltaTime() * fovApplySpeed;
    // The camera is fetched again after each wait, since it may have gone in the meantime.
    if ((cam = camera())) cam->fieldOfView = mathf::lerp(from, fov, t);
    co_await engine::core::endOfFrame();
  }
  fovIsLerping_ = false;
}

void CameraController::setNearClip(bool pulledIn) const {
  if (engine::render::Camera* cam = camera()) cam->nearClipPlane = pulledIn ? kPulledInNearClip : kNearClip;
}

// Looks for the body on the target and its parents and keeps it once found; it stays null until
// there is a target. The occlusion tests receive it as the car's own body.
const engine::physics::Rigidbody* CameraController::carBody() {
  if (!carBody_ && camTarget) carBody_ = camTarget->gameObject().getComponentInParent<engine::physics::Rigidbody>();
  return carBody_.get();
}

void CameraController::setFieldOfView(float value) const {
  engine::render::Camera* cam = camera();
  if (cam && cam->fieldOfView != value) cam->fieldOfView = value;
}

// Keeps the component after the first successful lookup and tries again while there is none, so
// callers must accept null.
engine::render::Camera* CameraController::camera() const {
  if (!camera_) camera_ = getComponent<engine::render::Camera>();
  return camera_.get();
}

}  // namespace game::vehicle
