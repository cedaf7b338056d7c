/*
 * Runs one mission: start() turns the chosen mission, car and theme into a track, lives, a time
 * limit, a zone list and a placed car, then launches the countdown routine. The countdown sets
 * levelHasStarted, which lets update() run the clocks and show the HUD. A cleared zone arrives
 * through zoneCleared(), which moves the counters and the sector timer; updateZones() then notices
 * the change and picks the next active zone, the arrow's place and the guide's state. HUD
 * visibility and pausing follow the started and finished flags and the active flags of the
 * dialogs.
 */
#include "game/mission/level_controller.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/interstitial_manager.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/mission/navi_guide.h"
#include "game/mission/rank_control.h"
#include "game/mission/zone_id.h"
#include "game/ui/hud_element.h"
#include "game/ui/menu_text_button.h"
#include "game/vehicle/mobile_car_controller.h"

namespace game::mission {

using data::IO;
using engine::core::GameObject;
using engine::core::Screen;
using engine::core::Time;
using engine::gui::ScreenTexture;

namespace {

// The unit after the speed read-out, drawn smaller than the number.
constexpr const char* kSpeedUnit = "<size=14> km/h</size>";
// The arrow floats kMarkerLift above its zone and, once the car is nearer than kMarkerRiseRange,
// climbs by up to kMarkerRise more.
constexpr float kMarkerLift = 1.25f;
constexpr float kMarkerRiseRange = 6.0f;
constexpr float kMarkerRise = 0.5f;
constexpr float kOverlayAlpha = 0.65f;

float sceneTime() { return Time::timeSinceLevelLoad(); }

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (those of the form 10xxxxxx).
// A two-byte Cyrillic letter counts as 1, so a single letter can't pass for a text of two.
size_t utf8Length(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

// A translation of fewer than two characters counts as not filled in and falls back to English, as
// does a language not listed here. The result refers to a member, so it must not outlive this
// object.
const std::string& LevelController::multiLangString::pick(const std::string& lang) const {
  if (lang == "German") return utf8Length(German) >= 2 ? German : English;
  if (lang == "French") return utf8Length(French) >= 2 ? French : English;
  if (lang == "Russian") return utf8Length(Russian) >= 2 ? Russian : English;
  return English;
}

// An index past the end of the list gives an empty string, so a scene with fewer texts still runs.
std::string LevelController::localized(size_t index) const {
  return index < multiLangStrings.size() ? multiLangStrings[index].pick(language) : std::string();
}

// CarID indexes the table directly and must already be zero-based and in range, which
// chooseMission() sees to.
const std::string& LevelController::carName() const { return IO::Car[static_cast<size_t>(CarID)].Name; }

// Theme 0 has its own mission list and any other theme reads the second one. The mission index is
// held within that list, so with 10 missions an index of 12 reads the last. The result is null
// when the list is empty, and callers have to check for that.
const data::Condition* LevelController::condition() const {
  const auto& missions = IO::Car[static_cast<size_t>(CarID)].Theme[ThemeID == 0 ? 0 : 1].Mission;
  if (missions.empty()) return nullptr;
  return &missions[std::clamp<size_t>(static_cast<size_t>(std::max(LoadMissionID, 0)), 0, missions.size() - 1)];
}

// ---- Start-up ----

void LevelController::start() {
  MissionOutcome::reset();
  // The mission comes first because setLives() and condition() read the car, theme and mission
  // numbers it settles. Likewise the zones are collected before selectZone() looks for the current
  // one, and the arrow is looked up before selectZone() moves it.
  chooseMission();
  setLives();
  if (const data::Condition* mission = condition()) currentTime = timeTotal = mission->TimeLimit;
  if (GameObject* marker = GameObject::find("arrowMarker")) arrowMarker = &marker->transform();
  collectTrackZones();
  zonesTotal = zonesToComplete = static_cast<int32_t>(collectZones.size());
  selectZone();
  placeCar();
  // Leaving here means that no start is logged and the countdown never begins, so levelHasStarted
  // is not set by it.
  if (refuseUnplayableTrack()) return;
  prepareOverlays();
  if (simLoad) simLoad->gameObject().setActive(false);
  language = IO::Settings::SysLang();
  if (IO::Settings::Aic() > 1) {
    ads::InterstitialManager::Prepare(InterstitialAdUnitId, nullptr);
    ads::InterstitialManager::LoadAd();
  }
  prepareSceneSound();
  IO::LogLevelStatus(lsa, data::LevelLogState::Start);
  // Started last, since the countdown hides the driving controls through hudControl, which
  // placeCar() has to find first.
  startRoutine(countdown());
}

// Mission and car numbers come in counted from one and are kept counted from zero. In theme 1 each
// car has two tracks of its own: car 3 with mission 4 becomes 2 and 3, giving track 2 * 2 + 3 % 2
// = 5. In the other themes the mission index is the track index.
void LevelController::chooseMission() {
  const int32_t mission = loadOverride ? LoadMissionID : IO::State::LoadMission();
  // The inner max keeps the upper bound at 0 when Missions is empty, as std::clamp needs an upper
  // bound that is not below the lower one.
  LoadMissionID = std::clamp(mission - 1, 0, std::max(static_cast<int32_t>(Missions.size()) - 1, 0));
  const int32_t car = loadOverride ? CarID : IO::State::LoadCar();
  CarID = std::clamp(car - 1, 0, 5);
  ThemeID = IO::State::LoadTheme();
  const size_t track = static_cast<size_t>(ThemeID == 1 ? 2 * CarID + LoadMissionID % 2 : LoadMissionID);
  if (track < Missions.size()) cTrack = Missions[track];
  activateTrack(track);
}

// Keeps one track's group and destroys the rest. The kept group is switched on with all its
// descendants, so parts stored as inactive come on too.
void LevelController::activateTrack(size_t track) {
  for (size_t i = 0; i < Missions.size(); ++i) {
    GameObject* group = Missions[i].Group.get();
    if (!group) continue;
    if (i == track) {
      setActiveRecursive(*group, true);
    } else {
      engine::core::destroy(group);
    }
  }
}

// With a base of 5 the easiest setting gives 10 lives and the middle one 5; the hardest gives 1 in
// theme 0 and 2 elsewhere, as the halving drops the remainder. A mission without a condition
// counts as a base of 0.
void LevelController::setLives() {
  const data::Condition* mission = condition();
  const int32_t base = mission ? mission->Lifes : 0;
  switch (IO::Settings::Difficulty()) {
    case 0: livesByDifficulty = 2 * base; break;
    case 1: livesByDifficulty = base; break;
    default: livesByDifficulty = ThemeID == 0 ? 1 : base / 2; break;
  }
  // lastLife starts out equal, or updateLives() would rumble the display on the first frame.
  lives = lastLife = livesByDifficulty;
}

// Rebuilds the zone list and checks that there are as many section starts as section ends. A
// mismatch is logged and the run goes on; the order of the zones is not checked.
void LevelController::collectTrackZones() {
  collectZones.clear();
  int starts = 0;
  int ends = 0;
  for (ZoneID* zone : engine::core::World::current().findObjectsOfType<ZoneID>()) {
    collectZones.emplace_back(zone);
    starts += zone->sectionTimeType == ZoneID::SectionTimeType::Start ? 1 : 0;
    ends += zone->sectionTimeType == ZoneID::SectionTimeType::End ? 1 : 0;
  }
  if (starts != ends) {
    engine::core::Log::error("[Section Timer]: Validity check failed. [Starts: " + std::to_string(starts) +
                             "] [Ends: " + std::to_string(ends) + "] in " + carName() + "'s mission " +
                             std::to_string(LoadMissionID + 1));
  }
}

// Looks for startPos inside the chosen track first and in the whole scene second. The car is the
// assigned prefab or, without one, the prefab loaded by the car's name. If either is missing,
// Player is not set here and refuseUnplayableTrack() decides what follows.
void LevelController::placeCar() {
  engine::core::Transform* start = cTrack.Group ? cTrack.Group->transform().find("startPos") : nullptr;
  if (!start) {
    if (GameObject* found = GameObject::find("startPos")) start = &found->transform();
  }
  cTrack.startPos = start;
  std::shared_ptr<engine::scene::Prefab> car = CarPrefab;
  if (!car) car = engine::scene::Resources::load<engine::scene::Prefab>("Prefabs/Cars/" + carName());
  if (!car || !start) {
    engine::core::Log::error("[LevelController]: No player car placed: " +
                             std::string(car ? "the track has no startPos" : "no car template for " + carName()));
  } else {
    // The prefab's own height is added to the start position: a first node at 0.4 over a startPos
    // at 2.0 puts the car at 2.4.
    const float height = car->blueprint().node(0).position.y;
    GameObject* player = engine::scene::instantiate(*car, start->position() + engine::core::Vector3::up() * height,
                                                    start->rotation());
    player->setName("Player");
    Player = player;
    // The callback runs before chassis and hudControl are set below, so a listener has to work
    // from the player object it is handed.
    if (playerCarPlaced) playerCarPlaced(*player);
    engine::core::Transform* body = player->transform().find("Car");
    if (!body) {
      if (GameObject* found = GameObject::find("Car")) body = &found->transform();
    }
    chassis = body;
    if (body) hudControl = body->getComponent<vehicle::MobileCarController>();
  }
  nguide = getComponent<NaviGuide>();
}

// A track without zones would be won at once, and one without a car cannot be driven: such a
// mission does not start, and nothing of it is stored.
bool LevelController::refuseUnplayableTrack() {
  // The reason doubles as the verdict: while it stays empty the track can be played.
  std::string reason;
  if (collectZones.empty())
    reason = "the track has no zones";
  else if (!Player)
    reason = cTrack.startPos ? "no player car could be placed" : "the track has no startPos";
  if (reason.empty()) return false;
  engine::core::Log::error("[LevelController]: " + carName() + "'s mission " + std::to_string(LoadMissionID + 1) +
                           " cannot start: " + reason + ".");
  MissionOutcome::setUnplayable(reason);
  setEnabled(false);
  return true;
}

void LevelController::prepareOverlays() {
  // The overlays reach 2 pixels past each screen edge so that no border shows: on a 1280 wide
  // screen they run from -2 to 1282. They stay switched off until a dialog needs them.
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  for (const auto* overlay : {&PauseDialog.Overlay, &FinishFailed.Overlay, &FinishVictory.Overlay}) {
    if (!*overlay) continue;
    (*overlay)->pixelInset = {-2.0f, -2.0f, w + 4.0f, h + 4.0f};
    (*overlay)->setEnabled(false);
    (*overlay)->transform().setPosition({0.0f, 0.0f, 4.0f});
  }
}

// With the music setting at 0, sources tagged Music are muted as well as stopped, so a later play
// stays silent. The two finish sounds are stopped whatever the setting.
void LevelController::prepareSceneSound() {
  if (IO::Settings::Music() == 0) {
    for (GameObject* go : GameObject::findGameObjectsWithTag("Music")) {
      if (auto* source = go->getComponent<engine::audio::AudioSource>()) {
        source->mute = true;
        source->stop();
      }
    }
  }
  if (FinishFailed.Audio) FinishFailed.Audio->stop();
  if (FinishVictory.Audio) FinishVictory.Audio->stop();
}

// StartCounter[0] is a full-screen overlay and the entries after it are the pictures, shown one at
// a time for a second each. Driving controls stay hidden until the last one is gone.
engine::core::Routine LevelController::countdown() {
  engine::audio::AudioListener::setVolume(1.0f);
  engine::scene::Resources::unloadUnused();
  hideDrivingControls(false);
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  for (size_t i = 0; i < StartCounter.size(); ++i) {
    const Ref<ScreenTexture>& element = StartCounter[i];
    if (!element) continue;
    if (i == 0) {
      element->pixelInset = {0.0f, 0.0f, w + 5.0f, h + 5.0f};
      // The fade runs beside this routine and is not awaited. Its 3 seconds match a list of three
      // pictures; with another number of pictures the two end at different times.
      startRoutine(dialogOverlay(false, 3.0f, element));
    } else {
      element->pixelInset = {-122.5f, -82.5f, 245.0f, 165.0f};
      element->setEnabled(false);
    }
  }
  for (size_t i = 1; i < StartCounter.size(); ++i) {
    // Held as a copy, so the picture can still be reached after the wait even if the list has
    // changed meanwhile.
    Ref<ScreenTexture> element = StartCounter[i];
    if (element) element->setEnabled(true);
    // An empty entry still takes its second, so a missing picture doesn't shorten the countdown.
    co_await engine::core::waitSeconds(1.0f);
    if (element) engine::core::destroy(&element->gameObject());
  }
  // Taken after the last picture, so the start time leaves the countdown out.
  startTimeOffset = sceneTime();
  PauseDialog.active = FinishFailed.active = FinishVictory.active = false;
  showDrivingControls();
  levelHasStarted = true;
  // The countdown's pictures are shown once a run: once their objects have gone (at the end of
  // this frame), nothing holds them and they are let go, with their GPU copies.
  co_await engine::scene::Resources::unloadUnusedNextFrame();
}

// Fades linearly between clear and kOverlayAlpha. As the remaining share f runs from 1 to 0, a
// fade-in climbs from 0 to 0.65 and a fade-out falls from 0.65 to 0, both passing 0.325 halfway.
// The element is switched on or off after the loop, so to be seen during a fade-in it must already
// be enabled.
engine::core::Routine LevelController::dialogOverlay(bool enable, float duration, Ref<ScreenTexture> element) {
  const float begin = sceneTime();
  const float total = duration;
  if (element) element->color = {0.5f, 0.5f, 0.5f, enable ? 0.0f : kOverlayAlpha};
  // A duration of 0.01 or less skips the loop, which also keeps the division by total away from
  // zero.
  for (float remaining = duration; remaining > 0.01f;) {
    remaining = total - (sceneTime() - begin);
    const float f = remaining / total;
    if (element) element->color.a = enable ? engine::core::mathf::lerp(kOverlayAlpha, 0.0f, f)
                                           : engine::core::mathf::lerp(0.0f, kOverlayAlpha, f);
    co_await engine::core::endOfFrame();
  }
  if (element) element->setEnabled(enable);
}

// ---- Every frame ----

void LevelController::update() {
  // The order below matters: updateZones() may choose a new zone, and updateMarker() then measures
  // the car's distance to that one in the same frame.
  if (levelHasStarted && !levelHasFinished) {
    runClock();
    runSectorTimer();
  }
  updateHudVisibility();
  updateLives();
  updateZones();
  if (outHUD.Speedometer) outHUD.Speedometer->setText(engine::core::mathf::floorToInt(speedometer), kSpeedUnit, false);
  updateMarker();
  checkEnd();
  handleResultChoices();
  handlePause();
}

void LevelController::runClock() { currentTime = clock().remaining(sceneTime()); }

// The display's isVisible tells a timer that has just started or stopped from one already dealt
// with, so the effects mark the change and not each frame. Without a display the timer still
// ticks, but no effect is spawned.
void LevelController::runSectorTimer() {
  const Ref<ui::HudElement>& display = outHUD.SectorTime;
  if (sectorTimer.running()) {
    if (display && !display->isVisible) {
      display->blend(true);
      spawnEffect("Prefabs/Gui/gui_timer_start");
    }
    sectorTimer.tick(sceneTime());
    if (display) display->setText(sectorTimer.shownSeconds(), "", true);
  } else if (display && display->isVisible) {
    spawnEffect(sectorTimer.failed ? "Prefabs/Gui/gui_timer_failed" : "Prefabs/Gui/gui_timer_passed");
    display->blend(false);
  }
}

void LevelController::spawnEffect(const char* path) {
  if (auto prefab = engine::scene::Resources::load<engine::scene::Prefab>(path)) {
    engine::scene::instantiate(*prefab, engine::core::Vector3{}, engine::core::Quaternion::identity());
  }
}

// showHud is refreshed before the early return because other components read it. The blending
// below is done on a change alone, or it would be started again each frame. Read-outs blend in but
// vanish at once, so that they don't linger behind a dialog.
void LevelController::updateHudVisibility() {
  const bool dialogOpen = PauseDialog.active || FinishFailed.active || FinishVictory.active;
  const bool wanted = levelHasStarted && !dialogOpen;
  showHud = wanted;
  if (wanted == hudIsShown) return;
  for (const auto* element : {&outHUD.Speedometer, &outHUD.Lives, &outHUD.Zones}) {
    if (!*element) continue;
    if (wanted) {
      (*element)->blend(true);
    } else {
      (*element)->blendInstant(false);
    }
  }
  if (outHUD.SectorTime) setActiveRecursive(outHUD.SectorTime->gameObject(), wanted);
  hudIsShown = wanted;
}

// A negative count is shown as 0. lastLife is kept up to date even without a display.
void LevelController::updateLives() {
  if (lives != lastLife && outHUD.Lives) outHUD.Lives->doRumble(true);
  if (outHUD.Lives) outHUD.Lives->setText(std::max(lives, 0), "", false);
  lastLife = lives;
}

// lastZone is the zone before the current one, so a gap larger than one step means a zone was just
// cleared. With zone 3 current lastZone is 2; clearing it makes the current zone 4, which no
// longer equals 2 + 1, and the new zone is selected once.
void LevelController::updateZones() {
  if (currentZoneID != lastZone + 1) {
    if (outHUD.Zones) outHUD.Zones->doRumble(true);
    // After the last zone the number is one past the total, for example 11 of 10. There is nothing
    // left to select, so activeZone keeps the last zone.
    if (currentZoneID != zonesTotal + 1) selectZone();
    if (nguide) nguide->state = GuideStateCollection::Cleared;
  }
  if (outHUD.Zones) outHUD.Zones->setText(currentZoneID - 1, "/" + std::to_string(zonesTotal), false);
  lastZone = currentZoneID - 1;
}

void LevelController::updateMarker() {
  if (currentZoneID == zonesTotal + 1 || !activeZone || !chassis) return;
  const engine::core::Vector3 car = chassis->position();
  const engine::core::Vector3 zone = activeZone->transform().position();
  // Measured on the ground plane: height is left out, so a zone set above or below the car doesn't
  // seem farther away.
  const float d = engine::core::Vector2::distance({car.x, car.z}, {zone.x, zone.z});
  activeZone->distance = d;
  p2zDist = d;
  if (d < kMarkerRiseRange && arrowMarker) {
    engine::core::Vector3 p = arrowMarker->position();
    // At a distance of 3 the arrow rises by (1 - 3 / 6) * 0.5 = 0.25, and by 0.5 at the centre.
    // The rise is added to the stored resting height, not to the current one, or it would grow
    // with every frame.
    p.y = (1.0f - d / kMarkerRiseRange) * kMarkerRise + arrowMarkerStaticHeight;
    arrowMarker->setPosition(p);
  }
}

// If several zones share the current id, the last in the list wins. If none has it, activeZone
// becomes empty and updateMarker() does nothing until another is chosen.
void LevelController::selectZone() {
  Ref<ZoneID> chosen;
  for (const Ref<ZoneID>& zone : collectZones) {
    if (zone && zone->id == currentZoneID) chosen = zone;
  }
  activeZone = chosen;
  if (!chosen) return;
  // Set far off, so that no old distance counts as near before updateMarker() measures the real
  // one.
  chosen->distance = 1000.0f;
  chosen->active = true;
  repositionMarker();
}

void LevelController::repositionMarker() {
  if (!arrowMarker || !activeZone) return;
  arrowMarker->setPosition(activeZone->transform().position() + engine::core::Vector3{0.0f, kMarkerLift, 0.0f});
  // Kept as the resting height from which updateMarker() works out the rise.
  arrowMarkerStaticHeight = arrowMarker->position().y;
}

// Every frame the car stays stuck it ends the run again, whatever lives it had.
void LevelController::carStuck() {
  failedByStuck = true;
  lives = 0;
}

void LevelController::sectorTimeOffset() { sectorTimer.offset = sceneTime(); }

void LevelController::setActiveRecursive(GameObject& go, bool state) {
  go.setActive(state);
  // Walks a copy of the child list, since switching an object on or off may change the list while
  // it is being read.
  for (engine::core::Transform* child : std::vector<engine::core::Transform*>(go.transform().children())) {
    setActiveRecursive(child->gameObject(), state);
  }
}

// Reuses the pause overlay as a loading cover, fully opaque and moved from depth 4 to 29. Without
// that overlay the simLoad object alone is shown.
void LevelController::showLoadOverlay() {
  if (simLoad) simLoad->gameObject().setActive(true);
  if (!PauseDialog.Overlay) return;
  PauseDialog.Overlay->color = {0.5f, 0.5f, 0.5f, 1.0f};
  PauseDialog.Overlay->transform().setPosition({0.0f, 0.0f, 29.0f});
  PauseDialog.Overlay->setEnabled(true);
}

// Both counters must move together, once per cleared zone. The HUD, arrow and guide are left to
// updateZones(), which sees the new number. A zone that neither starts nor ends a section leaves
// the sector timer as it is.
void LevelController::zoneCleared(const ZoneID& zone) {
  ++currentZoneID;
  --zonesToComplete;
  if (zone.sectionTimeType == ZoneID::SectionTimeType::Start) {
    sectorTimer.begin(zone.GivenSectiontime, sceneTime());
  } else if (zone.sectionTimeType == ZoneID::SectionTimeType::End) {
    sectorTimer.stop();
  }
}

void LevelController::showClearedText() {
  if (outHUD.SectorTime) outHUD.SectorTime->setText(-1, localized(1), false);
}

// ---- Pause ----

// Escape or P opens the dialog and, while it is open, closes it again; Enter picks the
// highlighted choice, which opens on "continue".
void LevelController::handlePause() {
  using Pause = mission::PauseDialog;
  const bool toggled = Pause::requested();
  Pause::Choice choice = Pause::Choice::None;
  if (!PauseDialog.active) {
    // A finished run can't be paused, but the countdown can.
    if (!toggled || levelHasFinished) return;
    PauseDialog.active = true;
    pauseKeys_.reset(0);
    hideDrivingControls(true);
  } else if (toggled) {
    choice = Pause::Choice::Continue;
  }
  Pause::hold(PauseDialog);
  // The order of these buttons must match kByKey below, since the picked index is used to look up
  // the choice there.
  const int picked = pauseKeys_.update({PauseDialog.Continue, PauseDialog.Restart, PauseDialog.Exit});
  // The toggle key has first say, then the dialog's own choice, then the keyboard pick, so one
  // frame yields one choice.
  if (choice == Pause::Choice::None) choice = Pause::choice(PauseDialog);
  if (choice == Pause::Choice::None && picked >= 0) {
    constexpr Pause::Choice kByKey[] = {Pause::Choice::Continue, Pause::Choice::Restart, Pause::Choice::Exit};
    choice = kByKey[picked];
  }
  switch (choice) {
    case Pause::Choice::Exit:
      // Exit and Restart both set the time scale to 1 before the scene changes, so that the next
      // scene doesn't start with the scale of a paused game.
      Time::setTimeScale(1.0f);
      IO::LogLevelStatus(lsa, data::LevelLogState::Cancel);
      engine::scene::SceneManager::loadScene("loader_mm");
      break;
    case Pause::Choice::Restart:
      Time::setTimeScale(1.0f);
      showLoadOverlay();
      IO::LogLevelStatus(lsa, data::LevelLogState::RestartOnPause);
      engine::scene::SceneManager::reloadActiveScene();
      break;
    case Pause::Choice::Continue:
      Pause::close(PauseDialog);
      // When the pause came during the countdown the controls stay hidden; countdown() shows them
      // when it ends.
      if (levelHasStarted) showDrivingControls();
      break;
    case Pause::Choice::None: break;
  }
}

void LevelController::hideDrivingControls(bool pause) {
  if (hudControl) hudControl->hudVisibility(false, pause);
}

void LevelController::showDrivingControls() {
  if (hudControl) hudControl->hudVisibility(true, false);
}

// ---- Registration ----

void LevelController::registerType() {
  using engine::core::registerStruct;
  using LC = LevelController;
  // The quoted names are separate from the members and are what the data is matched by, so
  // renaming a member must leave its string alone.
  registerStruct<Mission>("LevelController/Mission")
      .field("Name", &Mission::Name)
      .field("startPos", &Mission::startPos)
      .field("Group", &Mission::Group);
  registerStruct<PauseDialogProps>("LevelController/PauseDialogProps")
      .field("Head", &PauseDialogProps::Head)
      .field("Continue", &PauseDialogProps::Continue)
      .field("Restart", &PauseDialogProps::Restart)
      .field("Exit", &PauseDialogProps::Exit)
      .field("Overlay", &PauseDialogProps::Overlay)
      .field("active", &PauseDialogProps::active);
  registerStruct<FinishFailedProps>("LevelController/FinishFailedProps")
      .field("Head", &FinishFailedProps::Head)
      .field("Restart", &FinishFailedProps::Restart)
      .field("Exit", &FinishFailedProps::Exit)
      .field("Overlay", &FinishFailedProps::Overlay)
      .field("Audio", &FinishFailedProps::Audio)
      .field("active", &FinishFailedProps::active);
  registerStruct<FinishVictoryProps>("LevelController/FinishVictoryProps")
      .field("Head", &FinishVictoryProps::Head)
      .field("Restart", &FinishVictoryProps::Restart)
      .field("Exit", &FinishVictoryProps::Exit)
      .field("Next", &FinishVictoryProps::Next)
      .field("rankControl", &FinishVictoryProps::rankControl)
      .field("Overlay", &FinishVictoryProps::Overlay)
      .field("Audio", &FinishVictoryProps::Audio)
      .field("active", &FinishVictoryProps::active);
  // Here the string "Lifes" belongs to the member Lives; the two spellings differ and both have to
  // stay.
  registerStruct<OutHUD>("LevelController/OutHUD")
      .field("Lifes", &OutHUD::Lives)
      .field("SectorTime", &OutHUD::SectorTime)
      .field("Reason", &OutHUD::Reason)
      .field("Zones", &OutHUD::Zones)
      .field("Speedometer", &OutHUD::Speedometer);
  registerStruct<multiLangString>("LevelController/multiLangString")
      .field("usingName", &multiLangString::usingName)
      .field("English", &multiLangString::English)
      .field("German", &multiLangString::German)
      .field("French", &multiLangString::French)
      .field("Russian", &multiLangString::Russian);
  registerStruct<SectorTimer>("LevelController/SectorTimer")
      .field("enabled", &SectorTimer::enabled)
      .field("failed", &SectorTimer::failed)
      .field("total", &SectorTimer::total)
      .field("current", &SectorTimer::current)
      .field("offset", &SectorTimer::offset);
  // The same holds for "lifes", "lifesByDifficulty" and "chassie", which stand for lives,
  // livesByDifficulty and chassis.
  engine::core::registerComponent<LevelController>("LevelController")
      .field("loadOverride", &LC::loadOverride)
      .field("LoadMissionID", &LC::LoadMissionID)
      .field("CarPrefab", &LC::CarPrefab)
      .field("CarID", &LC::CarID)
      .field("Missions", &LC::Missions)
      .field("StartCounter", &LC::StartCounter)
      .field("PauseDialog", &LC::PauseDialog)
      .field("FinishFailed", &LC::FinishFailed)
      .field("FinishVictory", &LC::FinishVictory)
      .field("outHUD", &LC::outHUD)
      .field("lastZone", &LC::lastZone)
      .field("lastLife", &LC::lastLife)
      .field("simLoad", &LC::simLoad)
      .field("multiLangStrings", &LC::multiLangStrings)
      .field("sectorTimer", &LC::sectorTimer)
      .field("Player", &LC::Player)
      .field("currentZoneID", &LC::currentZoneID)
      .field("levelHasStarted", &LC::levelHasStarted)
      .field("levelHasFinished", &LC::levelHasFinished)
      .field("lifes", &LC::lives)
      .field("zonesToComplete", &LC::zonesToComplete)
      .field("failedByStuck", &LC::failedByStuck)
      .field("showHud", &LC::showHud)
      .field("zonesTotal", &LC::zonesTotal)
      .field("speedometer", &LC::speedometer)
      .field("startTimeOffset", &LC::startTimeOffset)
      .field("determinedRank", &LC::determinedRank)
      .field("lifesByDifficulty", &LC::livesByDifficulty)
      .field("ThemeID", &LC::ThemeID)
      .field("language", &LC::language)
      .field("BlendInOffset", &LC::BlendInOffset)
      .field("p2zDist", &LC::p2zDist)
      .field("currentTime", &LC::currentTime)
      .field("timeTotal", &LC::timeTotal)
      .field("arrowMarkerStaticHeight", &LC::arrowMarkerStaticHeight)
      .field("chassie", &LC::chassis)
      .field("arrowMarker", &LC::arrowMarker)
      .field("hudIsShown", &LC::hudIsShown)
      .field("determineRank", &LC::determineRank)
      .field("hudControl", &LC::hudControl)
      .field("cTrack", &LC::cTrack)
      .field("collectZones", &LC::collectZones)
      .field("activeZone", &LC::activeZone)
      .field("nguide", &LC::nguide)
      .field("lsa", &LC::lsa)
      .field("InterstitialAdUnitId", &LC::InterstitialAdUnitId);
}

}  // namespace game::mission
