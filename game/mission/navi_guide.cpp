/*
 * Guides the player to the active zone with signs, a turning circle and an arrow, all driven by
 * one state. Each frame update() measures how far the marker lies off the camera's view, fades in
 * the sign of the current state, hides signs left over from another and runs their timers; onGUI()
 * then draws the circle or the arrow. The code here moves the state only to Next or Invisible and
 * reacts to the other values. One lerp value serves all signs, so hiding any of them restarts the
 * fade.
 */
#include "game/mission/navi_guide.h"


#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/vector3.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "game/mission/level_controller.h"

namespace game::mission {

using engine::core::Time;
using engine::gui::Gui;
using State = GuideStateCollection;

namespace {
// Degrees to either side of the camera's view; beyond them the marker counts as off.
constexpr float kOffAngle = 70.0f;
// The timers run down at twice the frame time, so these values last half as long in seconds: 1 for
// Cleared, 4 for Next and 3 for the turn sign.
constexpr float kClearedTime = 2.0f;
constexpr float kNextTime = 8.0f;
constexpr float kTurnTime = 6.0f;

std::shared_ptr<engine::render::Texture> interfaceTexture(const std::string& ld, const std::string& hd) {
  return engine::scene::Resources::load<engine::render::Texture>("Interface/" + (data::IO::Settings::IsHD() ? hd : ld));
}
}  // namespace

void NaviGuide::start() {
  circle = interfaceTexture(GuideElement.CircleTexNameLD, GuideElement.CircleTexNameHD);
  arrow = interfaceTexture(GuideElement.ArrowTexNameLD, GuideElement.ArrowTexNameHD);
  const float w = circle ? static_cast<float>(circle->width()) : 0.0f;
  const float h = circle ? static_cast<float>(circle->height()) : 0.0f;
  const float width = static_cast<float>(engine::core::Screen::width());
  const float height = static_cast<float>(engine::core::Screen::height());
  // Centred across the screen, with its middle at 46 % of the height: a 100 by 100 circle on an
  // 800 by 480 screen starts at 350, 170.8. The arrow is drawn into the same rectangle, so without
  // a circle texture it has no size either.
  circlePos = {width * 0.5f - w * 0.5f, height * 0.46f - h * 0.5f, w, h};
  lcontrol = getComponent<LevelController>();
  ensureNavPoint();
  hideImmediate();
  startRoutine(leadIn());
}

// The level run places the car when it starts; should the guide start first, the point is made
// as soon as the car body is known.
bool NaviGuide::ensureNavPoint() {
  if (navPoint) return true;
  if (!lcontrol || !lcontrol->chassis) return false;
  auto* point = engine::core::GameObject::create("navPoint");
  // As a child of the car body at its origin, the point moves with the car; only its rotation is
  // set later, by deviationAngle().
  point->transform().setParent(lcontrol->chassis.get(), false);
  point->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
  point->transform().setLocalRotation(engine::core::Quaternion::identity());
  navPoint = &point->transform();
  return true;
}

engine::core::Routine NaviGuide::leadIn() {
  if (feedback) feedback->volume = 0.15f;
  co_await engine::core::waitSeconds(4.1f);
  // If the level is not running by then, update() puts the state back to Invisible.
  state = State::Next;
}

std::array<const GuideElementCollection::SignRef*, 5> NaviGuide::signs() const {
  return {&GuideElement.Cleared, &GuideElement.Match, &GuideElement.Next, &GuideElement.uTurn, &GuideElement.Wait};
}

void NaviGuide::hideImmediate() {
  state = State::Invisible;
  // 0 stands for Invisible, so the next hint counts as new and is heard.
  lastState = 0;
  for (const auto* sign : signs()) hide(*sign);
  lerp = 0.0f;
}

// The signed angle in degrees from the camera's yaw to the marker; 0, as if straight ahead, while
// the car body or the marker is missing.
float NaviGuide::deviationAngle() {
  if (!ensureNavPoint() || !lcontrol->arrowMarker) return 0.0f;
  const engine::core::Vector3 marker = lcontrol->arrowMarker->position();
  // The marker's height is replaced by the point's own, so the point turns level and a high marker
  // does not tilt it.
  navPoint->lookAt(engine::core::Vector3{marker.x, navPoint->position().y, marker.z});
  // A scene without the camera would otherwise search every object twice a frame.
  if (!eye && Time::realtimeSinceStartup() >= nextEyeSearch_) {
    eye = engine::core::GameObject::find("Player/cam");
    nextEyeSearch_ = Time::realtimeSinceStartup() + 0.5f;
  }
  const float cameraYaw = eye ? eye->transform().eulerAngles().y : 0.0f;
  // deltaAngle takes the short way round: a camera at 350 and a marker at 10 give 20, not -340.
  return engine::core::mathf::deltaAngle(cameraYaw, navPoint->eulerAngles().y);
}

void NaviGuide::update() {
  // A dialog over the mission (the pause dialog) puts the HUD away, and the signs with it; they
  // fade back in with the HUD.
  if (lcontrol && lcontrol->levelHasStarted && !lcontrol->showHud) {
    for (const auto* sign : signs()) {
      // The state is kept while the level still runs, so the same hint returns with the HUD.
      if (shown(*sign)) hide(*sign);
    }
    if (!levelRunning()) state = State::Invisible;
    return;
  }
  lerp = engine::core::mathf::clamp01(lerp);
  const float deviation = deviationAngle();
  const bool off = deviation > kOffAngle || deviation < -kOffAngle;
  if (state == State::Match) {
    fade(GuideElement.Match);
  } else if (shown(GuideElement.Match)) {
    // Hiding only a sign that is still shown matters: hide() sets the shared lerp to 0, and
    // calling it every frame would keep the current sign from ever fading in.
    hide(GuideElement.Match);
  }
  if (state == State::Wait) {
    fade(GuideElement.Wait);
  } else if (shown(GuideElement.Wait)) {
    hide(GuideElement.Wait);
  }
  runClearedSign();
  runNextSign(off);
  runTurnSign();
  if (off && lcontrol && lcontrol->levelHasStarted && state == State::Invisible) {
    state = State::Next;
    // Played here because playHintSound() stays silent when Next was also the last hint heard.
    if (feedback) feedback->play();
  }
  // Comes after all the steps that may change the state and before the sound, so no hint is heard
  // outside a running level.
  if (!levelRunning()) state = State::Invisible;
  playHintSound();
}

void NaviGuide::runClearedSign() {
  if (state == State::Cleared) {
    fade(GuideElement.Cleared);
    maxClearedTime -= 2.0f * Time::deltaTime();
    if (maxClearedTime <= 0.0f) state = State::Next;
  } else if (shown(GuideElement.Cleared)) {
    hide(GuideElement.Cleared);
    // The timer is refilled as the sign is hidden, one pass after the state has moved on, ready
    // for the next cleared zone.
    maxClearedTime = kClearedTime;
  }
}

// The arrow stays as long as the zone lies off the view.
void NaviGuide::runNextSign(bool off) {
  if (state == State::Next) {
    fade(GuideElement.Next);
    maxNextTime -= 2.0f * Time::deltaTime();
    // The timer keeps falling below 0 while the marker is off, so once it has run out the arrow
    // goes in the first frame that brings the marker back within 70 degrees.
    if (maxNextTime <= 0.0f && !off) state = State::Invisible;
  } else if (shown(GuideElement.Next)) {
    hide(GuideElement.Next);
    maxNextTime = kNextTime;
  }
}

void NaviGuide::runTurnSign() {
  if (state == State::uTurn) {
    fade(GuideElement.uTurn);
    maxTurnTime -= 2.0f * Time::deltaTime();
    if (maxTurnTime <= 0.0f) state = State::Invisible;
  } else if (shown(GuideElement.uTurn)) {
    hide(GuideElement.uTurn);
    maxTurnTime = kTurnTime;
  }
}

// lastState survives Invisible and Cleared, so a hint that comes back after them is silent.
void NaviGuide::playHintSound() {
  const int32_t now = static_cast<int32_t>(state);
  if (now == lastState || state == State::Invisible || state == State::Cleared) return;
  const auto& sound = state == State::Wait ? audWait : feedback;
  if (sound) sound->play();
  lastState = now;
}

bool NaviGuide::levelRunning() const {
  return lcontrol && lcontrol->levelHasStarted && !lcontrol->levelHasFinished;
}

void NaviGuide::fade(const GuideElementCollection::SignRef& sign) {
  // Half a second takes lerp from 0 to 1. It advances even without a sign, because onGUI() uses it
  // to tint the circle.
  lerp += 2.0f * Time::deltaTime();
  if (!sign) return;
  sign->setEnabled(true);
  sign->color = engine::core::Color::lerp(defaultColor.withAlpha(0.0f), defaultColor, lerp);
}

void NaviGuide::hide(const GuideElementCollection::SignRef& sign) {
  lerp = 0.0f;
  if (!sign) return;
  sign->setEnabled(false);
  sign->color = defaultColor.withAlpha(0.0f);
}

bool NaviGuide::shown(const GuideElementCollection::SignRef& sign) { return sign && sign->enabled(); }

void NaviGuide::onGUI() {
  if (!lcontrol || lcontrol->levelHasFinished || !lcontrol->showHud || heldBack) return;
  if (state == State::Wait || state == State::Cleared) {
    const engine::core::Color tint = state == State::Wait ? GuideElement.WaitCol : GuideElement.ClearedCol;
    Gui::color = tint * lerp;
    // CircleSpeed is in degrees per second of scene time.
    drawRotated(circle, Time::time() * GuideElement.CircleSpeed);
  } else if (state == State::Next) {
    Gui::color = engine::core::Color::white();
    drawRotated(arrow, deviationAngle());
  }
}

void NaviGuide::drawRotated(const std::shared_ptr<engine::render::Texture>& texture, float angle) {
  // The GUI matrix is shared by all drawing, so it is put back afterwards; otherwise whatever is
  // drawn next would be turned as well.
  const engine::core::Matrix4x4 kept = Gui::matrix;
  Gui::rotateAroundPivot(angle, circlePos.center());
  Gui::drawTexture(circlePos, texture);
  Gui::matrix = kept;
}

void NaviGuide::registerType() {
  // These numbers must agree with the enum's own values, since playHintSound() keeps the state in
  // lastState as a plain number.
  engine::core::registerEnum<GuideStateCollection>("GuideStateCollection", {{"Invisible", 0},
                                                                            {"uTurn", 1},
                                                                            {"Match", 2},
                                                                            {"Wait", 3},
                                                                            {"Cleared", 4},
                                                                            {"Finished", 5},
                                                                            {"Next", 6}});
  engine::core::registerStruct<GuideElementCollection>("GuideElementCollection")
      .field("Cleared", &GuideElementCollection::Cleared)
      .field("Match", &GuideElementCollection::Match)
      .field("Next", &GuideElementCollection::Next)
      .field("uTurn", &GuideElementCollection::uTurn)
      .field("Wait", &GuideElementCollection::Wait)
      .field("ClearedCol", &GuideElementCollection::ClearedCol)
      .field("WaitCol", &GuideElementCollection::WaitCol)
      .field("CircleTexNameLD", &GuideElementCollection::CircleTexNameLD)
      .field("CircleTexNameHD", &GuideElementCollection::CircleTexNameHD)
      .field("ArrowTexNameLD", &GuideElementCollection::ArrowTexNameLD)
      .field("ArrowTexNameHD", &GuideElementCollection::ArrowTexNameHD)
      .field("CircleSpeed", &GuideElementCollection::CircleSpeed);
  engine::core::registerComponent<NaviGuide>("NaviGuide")
      .field("state", &NaviGuide::state)
      .field("lastState", &NaviGuide::lastState)
      .field("GuideElement", &NaviGuide::GuideElement)
      .field("feedback", &NaviGuide::feedback)
      .field("audWait", &NaviGuide::audWait)
      .field("defaultColor", &NaviGuide::defaultColor)
      .field("lerp", &NaviGuide::lerp)
      .field("maxClearedTime", &NaviGuide::maxClearedTime)
      .field("maxNextTime", &NaviGuide::maxNextTime)
      .field("maxTurnTime", &NaviGuide::maxTurnTime)
      .field("circle", &NaviGuide::circle)
      .field("arrow", &NaviGuide::arrow)
      .field("circlePos", &NaviGuide::circlePos)
      .field("navPoint", &NaviGuide::navPoint)
      .field("lcontrol", &NaviGuide::lcontrol)
      .field("eye", &NaviGuide::eye);
}

}  // namespace game::mission
