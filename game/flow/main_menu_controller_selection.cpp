// The car, theme and mission selection of the main menu, the showroom and the start of a mission.
#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"
#include "game/ui/press_rule.h"

namespace game::flow {

using data::IO;
using engine::core::Quaternion;
using engine::core::Routine;
using engine::core::Vector3;
using engine::core::waitSeconds;
using ui::backPressed;
using ui::pressed;
using Alts = ui::MenuTextButton::CaptionProps::Alts;

namespace {

// Matches the six tile buttons A to F. The tile arrays below are indexed with k - 1 up to this
// count, so a change here needs the same change in them.
constexpr int kTilesPerPage = 6;
// The total behind the slash in the card label, as in "4/12".
constexpr int kSecretCards = 12;

// Placed copies are later found by these file names plus "(Clone)", so renaming a prefab also
// means changing the strings passed to destroyCopy.
const char* const kCarLock = "Prefabs/Gui/gui_car_lock";
const char* const kCardHint = "Prefabs/Gui/gui_card_hint";
const char* const kTotalCards = "Prefabs/Gui/gui_total_cards";
const char* const kThemeLock = "Prefabs/Gui/gui_theme_lock";

// Both indices are zero-based and unchecked; callers clamp the car and pass theme 0 or 1.
int missionCount(int car, int theme) {
  return static_cast<int>(IO::Car[static_cast<size_t>(car)].Theme[static_cast<size_t>(theme)].Mission.size());
}

bool pressedTexture(const MainMenuController::Hud& hud) {
  return hud && pressed(hud->getComponent<engine::gui::ScreenTexture>());
}

void blend(const MainMenuController::Hud& hud, bool visible) {
  if (hud) hud->blend(visible);
}

// Callers pass the earned stars as the value and the reachable or required number as a suffix such
// as "/36".
void setHudText(const MainMenuController::Hud& hud, int value, const std::string& suffix) {
  if (hud && hud->textNode()) hud->setText(value, suffix, false);
}

// The theme-lock tail: caption 0 in German, French or Russian when filled in, else the English
// text of caption 1 there; caption 0 in English for every other language.
std::string themeLockTail(const std::vector<Alts>& alts, const std::string& language) {
  if (alts.empty()) return {};
  const Alts& first = alts[0];
  const std::string* own = language == "German"    ? &first.German
                           : language == "French"  ? &first.French
                           : language == "Russian" ? &first.Russian
                                                   : nullptr;
  if (!own) return first.English;
  if (!own->empty()) return *own;
  // With a single caption there is no second text to fall back on, so the tail stays empty.
  return alts.size() > 1 ? alts[1].English : std::string();
}

}  // namespace

// Languages other than English and Russian get the German text. The result refers into alts, which
// must stay alive while it is used; lockTail copies it into a string.
const std::string& MainMenuController::lockLanguageText(const Alts& alts, std::string_view language) {
  if (language == "English") return alts.English;
  if (language == "Russian") return alts.Russian;
  return alts.German;
}

// Picks the scene that follows a tapped mission. Theme 0 with input 2 and theme 1 with input 0 go
// through a steering change scene first; other pairs, such as theme 0 with input 0, go straight to
// the loader. The theme must have been stored before this is called.
std::string MainMenuController::startNow() {
  const int theme = IO::State::LoadTheme();
  const int input = IO::Settings::InputHud();
  if (theme == 0 && input == 2) return "_changeSteer_wheel";
  if (theme == 1 && input == 0) return "_changeSteer_arrow";
  return "loader";
}

// Eases the camera and its target towards the points of the entry at csIndex, so changing csIndex
// is enough to start a camera move. Entry 0 is the view taken when the selection is left for the
// main menu; the cars start at 1.
void MainMenuController::lateUpdate() {
  if (csIndex < 0 || csIndex >= static_cast<int>(entry.size()) || !camPos_) return;
  const EntryProps& e = entry[static_cast<size_t>(csIndex)];
  // The share of the remaining distance covered this frame: at 0.02 seconds it is 0.08, so the
  // move is quick at first and slows near its goal.
  const float k = 4.0f * engine::core::Time::deltaTime();
  if (e.CamPos) camPos_->setPosition(Vector3::lerp(camPos_->position(), e.CamPos->position(), k));
  if (camTarget && e.TarPos) camTarget->setPosition(Vector3::lerp(camTarget->position(), e.TarPos->position(), k));
  // Turning comes after both moves, so the camera looks from this frame's position at this frame's
  // target.
  if (camTarget) camPos_->lookAt(*camTarget);
}

void MainMenuController::storeShowroomCars() {
  for (EntryProps& e : entry) {
    // store reaches through the visual without testing it, so entries without one have to be
    // skipped here.
    if (e.visual) store(e);
  }
}

// Puts the car at csIndex on the stage and the others into store, then blocks further changes for
// half a second. The next and previous buttons test the same flag before they move csIndex, which
// keeps the index and the car on the stage in step.
void MainMenuController::spawnCar() {
  if (waitThruBlend_) return;
  for (size_t i = 0; i < entry.size(); ++i) {
    EntryProps& e = entry[i];
    if (!e.visual) continue;
    if (static_cast<int>(i) == csIndex) {
      showSelected(e);
    } else {
      store(e);
    }
  }
  run(waitBetween());
}

namespace {

// The rigid body's transform is preferred because that is the object physics moves; a car without
// one is placed by its visual. The result is null if it has neither.
engine::core::Transform* bodyOf(const MainMenuController::EntryProps& e) {
  if (e.rigidbody) return &e.rigidbody->transform();
  return e.visual ? &e.visual->transform() : nullptr;
}

// Fills the existing material slots without changing their number; a missing renderer or material
// leaves things as they are.
void setMaterial(const engine::core::Ref<engine::render::MeshRenderer>& r,
                 const std::shared_ptr<engine::render::Material>& m) {
  if (r && m) std::fill(r->materials.begin(), r->materials.end(), m);
}

}  // namespace

// The selected car gets its paint and drops onto the stage.
void MainMenuController::showSelected(EntryProps& e) {
  // The three materials are shared between the cars: their textures are swapped for this car's,
  // then its renderers are pointed at them. Cars in store must not keep these materials, or they
  // would change their look too; store gives them DefaultMat.
  if (BodyMat) BodyMat->setMainTexture(e.bodyTex);
  if (WheelMat) WheelMat->setMainTexture(e.wheelTex);
  if (AlphaMat) AlphaMat->setMainTexture(e.alphaTex);
  setMaterial(e.setBodyTex, BodyMat);
  for (const auto& r : e.setWheelTex) setMaterial(r, WheelMat);
  for (const auto& r : e.setAlphaTex) setMaterial(r, AlphaMat);
  engine::core::Transform* body = bodyOf(e);
  if (e.spawnPoint && body) body->setPositionAndRotation(e.spawnPoint->position(), Quaternion::identity());
  if (e.rigidbody) {
    // Clearing both velocities keeps motion from an earlier drop out of this one. With isKinematic
    // off, physics takes over and the car falls from its spawn point.
    e.rigidbody->setVelocity(Vector3::zero());
    e.rigidbody->setAngularVelocity(Vector3::zero());
    e.rigidbody->isKinematic = false;
  }
  // alignShadowToCar works on these two pointers, so they have to change together with the car on
  // the stage.
  alignShadow_ = e.shadow;
  activeCar_ = body;
}

// Every other car waits in the dark at its store point.
void MainMenuController::store(EntryProps& e) {
  if (DefaultMat) {
    for (auto* r : e.visual->getComponentsInChildren<engine::render::MeshRenderer>(true)) {
      std::fill(r->materials.begin(), r->materials.end(), DefaultMat);
    }
  }
  // Made kinematic before the move, so that gravity does not pull the car away from its store
  // point.
  if (e.rigidbody) e.rigidbody->isKinematic = true;
  engine::core::Transform* body = bodyOf(e);
  if (e.storePoint && body) body->setPositionAndRotation(e.storePoint->position(), Quaternion::identity());
  // alignShadowToCar placed the shadow in world coordinates; resetting the local position brings
  // it back to its parent.
  if (e.shadow) e.shadow->setLocalPosition(Vector3::zero());
}

// Holds waitThruBlend_ for half a second, during which spawnCar and the next and previous buttons
// do nothing.
Routine MainMenuController::waitBetween() {
  waitThruBlend_ = true;
  co_await waitSeconds(0.5f);
  waitThruBlend_ = false;
}

// Keeps the shadow flat beneath the moving car: x and z follow it, the height stays at 0.01, and
// only the turn about the vertical axis is copied, so a pitching or rolling car does not tilt it.
// A car at (2, 0.6, 3) has its shadow at (2, 0.01, 3).
void MainMenuController::alignShadowToCar() {
  if (mainMenu.active || !alignShadow_ || !activeCar_) return;
  const Vector3 car = activeCar_->position();
  alignShadow_->setPosition({car.x, 0.01f, car.z});
  alignShadow_->setRotation(Quaternion::euler({0.0f, activeCar_->eulerAngles().y, 0.0f}));
}

void MainMenuController::carSelectionInput() {
  SelectionMenuProps& s = carSelectionMenu;
  // The button is tested again because backPressed can be true while the button is null or still
  // not clickable.
  if ((pressed(s.back) || backPressed()) && s.back && s.back->clickable) {
    run(VisMainMenu(true));
    run(VisCarSelection(false));
    // Sends the camera back to entry 0 through lateUpdate.
    csIndex = 0;
  }
  bool changed = false;
  if (pressed(s.next) && s.next->clickable && !waitThruBlend_) {
    // Cars are numbered from 1 and wrap at both ends, leaving out entry 0. With csLength_ at 5,
    // next goes from 5 to 1 and previous from 1 to 5.
    csIndex = csIndex < csLength_ ? csIndex + 1 : 1;
    changed = true;
  }
  if (pressed(s.previous) && s.previous->clickable && !waitThruBlend_) {
    csIndex = csIndex > 1 ? csIndex - 1 : csLength_;
    changed = true;
  }
  if (changed) {
    // csIndex counts from 1 and the catalogue from 0, hence the minus one.
    setButtonText(s.carName, IO::Car[static_cast<size_t>(csIndex - 1)].Name);
    spawnCar();
    // Updates the lock flags before the start button is tested below, so a tap in the same frame
    // is judged by the new car.
    refreshCarState();
  }
  if (pressed(s.start) && !lockedState_ && !specialCondition_) {
    // A different car may have fewer missions, so the mission menu starts from its first page
    // again.
    pageIndex_ = 0;
    run(VisCarSelection(false));
    run(VisThemeMenu(true));
  }
}

void MainMenuController::placeCopy(const std::string& path) {
  // A path that loads no prefab places nothing.
  if (auto prefab = engine::scene::Resources::load<engine::scene::Prefab>(path)) engine::scene::instantiate(*prefab);
}

void MainMenuController::destroyCopy(const std::string& name) {
  if (auto* go = engine::core::GameObject::find(name)) engine::core::destroy(go);
}

// A lock text with too few captions gives an empty tail instead of reading past the end.
std::string MainMenuController::lockTail(const std::vector<Alts>& alts, size_t index) const {
  return index < alts.size() ? lockLanguageText(alts[index], IO::Settings::SysLang()) : std::string();
}

// Works out whether the selected car is open and shows one of four states: the card car with its
// condition unmet, another car with an unmet special condition, a car locked behind the previous
// one, or an open car with its rank. It sets lockedState_ and specialCondition_, which decide
// whether start is accepted.
void MainMenuController::refreshCarState() {
  SelectionMenuProps& s = carSelectionMenu;
  // Index 0 of the selection maps to the first car. The catalogue must not be empty, since the
  // upper bound would then be -1.
  const int i = std::clamp(csIndex - 1, 0, static_cast<int>(IO::Car.size()) - 1);
  const data::CarState& car = IO::Car[static_cast<size_t>(i)];
  specialCondition_ = car.requireSpecialCondition;
  lockedState_ = IO::State::carLockState(i);
  // From here on the flag means that the condition is still unmet, and it replaces the ordinary
  // lock state. A car whose condition is met ends with both flags false and takes the open branch.
  if (specialCondition_) lockedState_ = specialCondition_ = !IO::State::specialCondState(car.Name);
  // This runs again at each change of car, so signs left by the previous one are removed first or
  // they would pile up.
  for (const char* copy : {"gui_car_lock(Clone)", "gui_card_hint(Clone)", "gui_total_cards(Clone)"}) destroyCopy(copy);
  blend(s.rankRequired, false);
  const auto& lockedAlts = s.locked ? s.locked->caption.alts : std::vector<Alts>{};
  // Selection 5 is catalogue index 4, the entry whose required stars are read below.
  if (specialCondition_ && csIndex == 5) {
    // The card car: its stars and its secret cards count.
    if (s.start) s.start->SwitchAltCaption(1);
    setButtonText(s.locked, "");
    setHudText(s.rankRequired, IO::Ranking::getTotalRank(), "/" + std::to_string(IO::Car[4].requiredStars));
    blend(s.rankBase, false);
    blend(s.rankRequired, true);
    for (const char* path : {kCarLock, kCardHint, kTotalCards}) placeCopy(path);
    // The label belonging to the placed copy may not exist yet, so its text is filled in by a
    // routine that waits for it.
    run(waitForTextField());
  } else if (specialCondition_) {
    if (s.start) s.start->SwitchAltCaption(1);
    blend(s.rankBase, false);
    setButtonText(s.locked, std::to_string(IO::Ranking::getTotalRank()) + "/" + std::to_string(car.requiredStars) +
                                lockTail(lockedAlts, 1));
    placeCopy(kCarLock);
  } else if (lockedState_) {
    if (s.start) s.start->SwitchAltCaption(1);
    blend(s.rankBase, false);
    // This lock depends on the stars won with the car before it, so the branch needs i to be at
    // least 1.
    const std::string& previous = IO::Car[static_cast<size_t>(i - 1)].Name;
    // With 7 of 12 stars the text reads "7/12 'name'" followed by the tail from caption 0.
    setButtonText(s.locked, std::to_string(IO::Ranking::getOverallRank(previous)) + "/" +
                                std::to_string(car.requiredStars) + " '" + previous + "'" + lockTail(lockedAlts, 0));
    placeCopy(kCarLock);
  } else {
    // A mission gives up to three stars, so 12 missions in each of the two themes make the suffix
    // "/72".
    const int n = missionCount(i, 0) + missionCount(i, 1);
    if (s.start) s.start->SwitchAltCaption(0);
    setButtonText(s.locked, "");
    setHudText(s.rankBase, IO::Ranking::getOverallRank(car.Name), "/" + std::to_string(3 * n));
    blend(s.rankBase, true);
  }
}

// Looks for the label once per frame and writes the card count when it appears. There is no time
// limit, so the prefab has to be placed before this is started.
Routine MainMenuController::waitForTextField() {
  engine::core::GameObject* label = nullptr;
  while (!(label = engine::core::GameObject::find("gui_total_cards(Clone)_attachedText"))) {
    co_await engine::core::nextFrame();
  }
  if (auto* text = label->getComponent<engine::gui::ScreenText>()) {
    const int cards = engine::platform::PreferenceStore::current().getInt("sys_sct");
    text->text = std::to_string(cards) + "/" + std::to_string(kSecretCards);
  }
}

// Both directions end with the same staggered slides, but the lock state is handled at opposite
// ends: showing refreshes it after the wait, so that its signs do not appear over the leaving
// screen, while hiding removes signs and ranks at once.
Routine MainMenuController::VisCarSelection(bool visible) {
  SelectionMenuProps& s = carSelectionMenu;
  const float b = BlendInOffset;
  if (visible) {
    run(MusicVolumeFade(0.15f));
    co_await waitSeconds(MenuOutTime);
    refreshCarState();
  } else {
    s.active = false;
    blend(s.rankBase, false);
    for (const char* copy : {"gui_car_lock(Clone)", "gui_card_hint(Clone)", "gui_total_cards(Clone)"}) {
      destroyCopy(copy);
    }
    blend(s.rankRequired, false);
  }
  for (const Button* button : {&s.carName, &s.next, &s.previous, &s.start, &s.locked}) {
    slide(*button, visible);
    co_await waitSeconds(b);
  }
  slide(s.back, visible);
  s.active = visible;
}

void MainMenuController::themeMenuInput() {
  ThemeMenuProps& t = themeMenu;
  if ((pressed(t.back) || backPressed()) && t.back && t.back->clickable) {
    run(VisCarSelection(true));
    run(VisThemeMenu(false));
  }
  // The carpark is tested first and wins if both are pressed. Theme 1, the channel, is the one
  // that can be locked, so the lock is tested for it alone.
  const bool carpark = pressedTexture(t.carpark);
  const bool channel = !carpark && pressedTexture(t.channel) && !themeLockState_;
  if (carpark || channel) {
    // The theme is stored before the mission menu starts, because its title, page limit and tiles
    // read it back.
    IO::State::setLoadTheme(carpark ? 0 : 1);
    run(VisThemeMenu(false));
    run(VisMissionMenu(true));
  }
}

// Reads the lock of theme 1 for the selected car and fills in the lock text and both rank texts. A
// locked theme needing 20 stars reads "20 " plus the tail. VisThemeMenu must call this before it
// uses themeLockState_.
void MainMenuController::refreshThemeState() {
  ThemeMenuProps& t = themeMenu;
  const int i = std::clamp(csIndex - 1, 0, static_cast<int>(IO::Car.size()) - 1);
  const data::CarState& car = IO::Car[static_cast<size_t>(i)];
  themeLockState_ = IO::State::themeLockState(i, 1);
  if (themeLockState_) {
    const std::string tail = t.lockText ? themeLockTail(t.lockText->caption.alts, IO::Settings::SysLang()) : "";
    setButtonText(t.lockText, std::to_string(car.Theme[1].requiredStars) + " " + tail);
    placeCopy(kThemeLock);
  } else {
    setButtonText(t.lockText, "");
  }
  setHudText(t.rankCarpark, IO::Ranking::getThemeRank(car.Name, 0), "/" + std::to_string(3 * missionCount(i, 0)));
  setHudText(t.rankChannel, IO::Ranking::getThemeRank(car.Name, 1), "/" + std::to_string(3 * missionCount(i, 1)));
}

Routine MainMenuController::VisThemeMenu(bool visible) {
  ThemeMenuProps& t = themeMenu;
  const float b = BlendInOffset;
  if (visible) {
    co_await waitSeconds(MenuOutTime);
    refreshThemeState();
    blend(t.rankCarpark, true);
    // The channel's rank stays hidden while the theme is locked; this depends on the refresh just
    // above.
    blend(t.rankChannel, !themeLockState_);
    // The second argument limits this to the overlay, so the mission tiles are left alone.
    run(MissionMenusOverlay(true, true));
  } else {
    t.active = false;
    blend(t.rankCarpark, false);
    blend(t.rankChannel, false);
    // The lock sign is a placed copy and not one of the menu's own elements, so it has to be
    // removed by name.
    destroyCopy("gui_theme_lock(Clone)");
    run(MissionMenusOverlay(false, true));
  }
  co_await waitSeconds(b);
  slide(t.title, visible);
  co_await waitSeconds(b);
  blend(t.carpark, visible);
  blend(t.channel, visible);
  co_await waitSeconds(b);
  slide(t.lockText, visible);
  co_await waitSeconds(b);
  slide(t.back, visible);
  if (t.underlay) {
    if (auto* tex = t.underlay->getComponent<engine::gui::ScreenTexture>()) tex->setEnabled(visible);
  }
  t.active = visible;
}

// Handles back, the page buttons and the tiles. Back leads to the car selection and skips the
// theme menu, so the theme is chosen again on the way forward.
void MainMenuController::missionMenuInput() {
  MissionMenuProps& m = MissionMenu;
  if ((pressed(m.back) || backPressed()) && m.back && m.back->clickable) {
    run(VisMissionMenu(false));
    run(VisCarSelection(true));
  }
  if (pressed(m.previous)) switchPage(-1);
  if (pressed(m.next)) switchPage(1);
  const Tile tiles[] = {m.mButtonA, m.mButtonB, m.mButtonC, m.mButtonD, m.mButtonE, m.mButtonF};
  for (int k = 1; k <= kTilesPerPage; ++k) {
    const Tile& tile = tiles[k - 1];
    if (!tile || !pressed(tile->count.element.get())) continue;
    // Missions are never locked.
    IO::State::setLoadCar(csIndex);
    // Mission numbers start at 1 and run on across pages: the third tile of page 1 is 1 * 6 + 3 =
    // 9. Car, theme and mission are passed on through IO::State, so they must be stored before the
    // scene is loaded.
    IO::State::setLoadMission(pageIndex_ * kTilesPerPage + k);
    // Silences the menu before the scene change; VisMainMenu turns the volume up again.
    engine::audio::AudioListener::setVolume(0.0f);
    engine::scene::SceneManager::loadScene(startNow());
    break;
  }
}

void MainMenuController::switchPage(int f) {
  const int car = std::clamp(csIndex - 1, 0, static_cast<int>(IO::Car.size()) - 1);
  const int n = missionCount(car, std::clamp(IO::State::LoadTheme(), 0, 1));
  // From page 0 a step back is clamped to 0 and ends as no change. With 12 missions page 1 is
  // allowed, as 12 is not below 1 * 6 + 6; with 10 it is refused.
  const int candidate = std::clamp(pageIndex_ + f, 0, 100);
  // Only full pages are shown.
  if (candidate == pageIndex_ || n < candidate * kTilesPerPage + kTilesPerPage) return;
  pageIndex_ = candidate;
  refreshTiles(true, IO::Car[static_cast<size_t>(car)].Name);
}

// Hands its rank, difficulty and number to each tile that exists. Ranks are looked up by car name,
// so carName has to match the catalogue's name exactly.
void MainMenuController::refreshTiles(bool visible, const std::string& carName) {
  const MissionMenuProps& m = MissionMenu;
  const Tile tiles[] = {m.mButtonA, m.mButtonB, m.mButtonC, m.mButtonD, m.mButtonE, m.mButtonF};
  const int theme = IO::State::LoadTheme();
  for (int k = 1; k <= kTilesPerPage; ++k) {
    if (!tiles[k - 1]) continue;
    const int mission = pageIndex_ * kTilesPerPage + k;
    tiles[k - 1]->call(IO::Ranking::getMissionRank(carName, theme, mission),
                       IO::Ranking::getMissionDifficulty(carName, theme, mission), mission, visible);
  }
}

// Fades the overlay in or out and, unless overlayOnly is set, refreshes the tiles once the fade
// has ended. The theme menu uses the overlay alone, the mission menu both.
Routine MainMenuController::MissionMenusOverlay(bool enable, bool overlayOnly) {
  Element& overlay = MissionMenu.guiOverlay;
  if (overlay) overlay->color = {0.5f, 0.5f, 0.5f, enable ? 0.0f : 1.0f};
  for (float p = 0.0f; p < 1.0f;) {
    // Progress grows by twice the frame time, so the fade lasts about half a second.
    p += 2.0f * engine::core::Time::deltaTime();
    if (overlay) overlay->color.a = enable ? p : 1.0f - p;
    co_await engine::core::endOfFrame();
  }
  if (overlayOnly) co_return;
  const Button& carName = carSelectionMenu.carName;
  // The car name comes from the button's text, which carSelectionInput sets from the catalogue;
  // decorating that text would break the rank lookup.
  refreshTiles(enable, carName && carName->button ? carName->button->text : std::string());
}

void MainMenuController::setMissionTitle() {
  MissionMenuProps& m = MissionMenu;
  // Caption 0 receives the finished title and caption 1 supplies the word in it, so both must
  // exist.
  if (!m.name || m.name->caption.alts.size() < 2) return;
  const std::string language = IO::Settings::SysLang();
  const std::string w = ui::MenuTextButton::captionIn(m.name->caption.alts[1], language);
  std::string d;
  if (const Button& sw = optionMenu.DifficultySwitch; sw && !sw->caption.alts.empty()) {
    const auto& alts = sw->caption.alts;
    // Clamping keeps a stored difficulty inside the captions: with three of them, a value of 5
    // uses index 2.
    d = ui::MenuTextButton::captionIn(alts[static_cast<size_t>(std::clamp(IO::Settings::Difficulty(), 0,
                                                                          static_cast<int>(alts.size()) - 1))],
                                      language);
  }
  const int car = std::clamp(csIndex - 1, 0, static_cast<int>(IO::Car.size()) - 1);
  // Theme names are taken from the first car whichever car is selected, and a theme other than 0
  // counts as 1.
  const std::string& themeName = IO::Car[0].Theme[IO::State::LoadTheme() != 0 ? 1 : 0].Name;
  m.name->caption.alts[0].English = IO::Car[static_cast<size_t>(car)].Name + "'s " + themeName + "-" + w + " (" + d + ")";
  m.name->SwitchAltCaption(0);
}

Routine MainMenuController::VisMissionMenu(bool visible) {
  MissionMenuProps& m = MissionMenu;
  const float b = BlendInOffset;
  // The title is built before the first wait, so it is ready when the name button slides in.
  setMissionTitle();
  if (visible) {
    co_await waitSeconds(MenuOutTime);
    run(MissionMenusOverlay(true, false));
  } else {
    m.active = false;
    // Hiding also passes false for overlayOnly, so the tiles are told to disappear once the
    // overlay has faded.
    run(MissionMenusOverlay(false, false));
  }
  co_await waitSeconds(b);
  for (const Button* button : {&m.name, &m.previous, &m.next}) {
    slide(*button, visible);
    co_await waitSeconds(b);
  }
  slide(m.back, visible);
  m.active = visible;
}

}  // namespace game::flow
