/*
 * Takes a card from lying in the track to its outcome through flags that update() checks in order:
 * playerConnected, collected, ended. start() drops a card that was already counted and reads the
 * preferences the later steps build on. Work that spans frames (finding the car, holding the guide
 * back, timing the explanation, freeing pictures) runs in routines. Notices are followed by their
 * names on the screen, so no handle to them is passed around.
 */
#include "game/cards/secret_card_controller.h"

#include <algorithm>
#include <iterator>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"
#include "engine/core/world.h"
#include "engine/gui/screen_texture.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "game/mission/level_controller.h"
#include "game/mission/navi_guide.h"

namespace game::cards {

using engine::core::GameObject;
using engine::platform::PreferenceStore;

namespace {

constexpr const char* kDescriptionPrefab = "Prefabs/Gui/gui_card_description";
// An instance is found under its prefab's name plus "(Clone)", so this and the prefab path must
// change together.
constexpr const char* kDescriptionClone = "gui_card_description(Clone)";
// The notices a card shows, as they are named on the screen: at its pick-up, while the mission
// runs, and with the mission's end.
constexpr const char* kPickUpNotices[] = {kDescriptionClone, "gui_card_collected(Clone)", "gui_card_all_collected(Clone)"};
constexpr const char* kEndNotices[] = {"gui_card_success(Clone)", "gui_card_failed(Clone)"};

bool anyShown(const auto& names) {
  return std::any_of(std::begin(names), std::end(names), [](const char* n) { return GameObject::find(n) != nullptr; });
}

// A prefab that does not load is skipped: its notice never appears, and the waits on notice names
// are not held up by it.
void spawn(const std::string& path) {
  if (auto prefab = engine::scene::Resources::load<engine::scene::Prefab>(path)) {
    engine::scene::instantiate(*prefab, engine::core::Vector3{}, engine::core::Quaternion::identity());
  }
}

}  // namespace

void SecretCardController::start() {
  PreferenceStore& store = PreferenceStore::current();
  // Only the key's presence can tell, because settle() stores 0 under it, which reads the same as
  // a missing key.
  if (store.hasKey(collectedKey(cardID))) {
    engine::core::destroy(&gameObject());
    return;
  }
  myTransform = &transform();
  // Without "_logic" lcontrol stays empty; the card can then still be picked up, but settle()
  // never decides it and the guide is not held back.
  if (GameObject* logic = GameObject::find("_logic")) lcontrol = logic->getComponent<mission::LevelController>();
  totalCards = store.getInt(kCountKey, 0);
  firstCard = !store.hasKey(kDescriptionKey);
}

void SecretCardController::update() {
  if (!playerConnected) {
    // Keeps a single search going; without the flag every frame until the car is found would start
    // another.
    if (!searching) {
      searching = true;
      startRoutine(searchPlayer());
    }
    return;
  }
  if (!collected) {
    // The limit itself is out of reach: at 2.0 m nothing happens, at 1.9 m the card is taken.
    if (!player || engine::core::Vector3::distance(myTransform->position(), player->position()) >= kPickUpDistance) {
      return;
    }
    pickUp();
  }
  // Both steps run from the frame of the pick-up on and independently, since the explanation may
  // end before or after the mission does.
  if (!ended) settle();
  if (firstCard) showDescription();
}

engine::core::Routine SecretCardController::searchPlayer() {
  while (true) {
    if (GameObject* car = GameObject::find("Player/Car")) {
      player = &car->transform();
      playerConnected = true;
      searching = false;
      co_return;
    }
    co_await engine::core::nextFrame();
  }
}

void SecretCardController::pickUp() {
  if (firstCard) spawn(kDescriptionPrefab);
  spawn(data::IO::State::specialCondState("Law") ? "Prefabs/Gui/gui_card_all_collected"
                                                  : "Prefabs/Gui/gui_card_collected");
  // Only the visible parts go. The object has to stay, as its update() and routines still settle
  // the card.
  for (const char* part : {"card", "card_glow"}) {
    if (engine::core::Transform* child = transform().find(part)) engine::core::destroy(&child->gameObject());
  }
  collected = true;
  // Started after the notices are spawned, or the routine's wait could find none on the screen and
  // end at once.
  startRoutine(holdGuideBack());
}

// The notices fill the middle of the screen, where the guide draws its arrow and ring.
engine::core::Routine SecretCardController::holdGuideBack() {
  engine::core::Ref<mission::NaviGuide> guide = lcontrol ? lcontrol->nguide : engine::core::Ref<mission::NaviGuide>();
  if (!guide) co_return;
  guide->heldBack = true;
  co_await engine::core::until([] { return !anyShown(kPickUpNotices); });
  // Tested again because the guide may have gone during the wait.
  if (guide) guide->heldBack = false;
}

// The card counts once the victory dialog shows, and is lost with the failure dialog.
void SecretCardController::settle() {
  // While neither dialog is active nothing is decided, and the next frame tries again.
  if (!lcontrol || !lcontrol->levelHasFinished) return;
  if (lcontrol->FinishVictory.active) {
    PreferenceStore& store = PreferenceStore::current();
    // Builds on the count read in start(): 3 cards then make 4 now.
    store.setInt(kCountKey, totalCards + 1);
    // Card 7 is kept under "sys_scc_7", so each card needs a cardID of its own.
    store.setInt(collectedKey(cardID), 0);
    spawn("Prefabs/Gui/gui_card_success");
    ended = true;
  } else if (lcontrol->FinishFailed.active) {
    spawn("Prefabs/Gui/gui_card_failed");
    ended = true;
  }
  if (ended) startRoutine(releasePicturesLater());
}

// A card's notices show once a mission, large: once the last of them has gone, nothing holds
// their pictures and they are let go with their GPU copies (a restart loads them again).
engine::core::Routine SecretCardController::releasePicturesLater() {
  co_await engine::core::until([] { return !anyShown(kPickUpNotices) && !anyShown(kEndNotices); });
  co_await engine::scene::Resources::unloadUnusedNextFrame();
}

void SecretCardController::showDescription() {
  // The six seconds begin when the picture is first found, not at the pick-up; holding it in
  // description keeps later frames from starting a second timer.
  if (!description) {
    if (GameObject* field = GameObject::find(kDescriptionClone)) {
      descriptionField = field;
      description = field->getComponentInChildren<engine::gui::ScreenTexture>();
      if (description) startRoutine(endHintLater());
    }
  }
  if (!hintEnded) return;
  if (GameObject* field = GameObject::find(kDescriptionClone)) engine::core::destroy(field);
  // Stored only after the full time, so a run broken off earlier explains again at the next card.
  PreferenceStore::current().setInt(kDescriptionKey, 1);
  firstCard = false;
}

// Only raises the flag; the next showDescription() removes the notice.
engine::core::Routine SecretCardController::endHintLater() {
  co_await engine::core::waitSeconds(kDescriptionSeconds);
  hintEnded = true;
}

void SecretCardController::registerType() {
  engine::core::registerComponent<SecretCardController>("SecretCardController")
      .field("cardID", &SecretCardController::cardID)
      .field("totalCards", &SecretCardController::totalCards)
      .field("player", &SecretCardController::player)
      .field("myTransform", &SecretCardController::myTransform)
      .field("playerConnected", &SecretCardController::playerConnected)
      .field("searching", &SecretCardController::searching)
      .field("collected", &SecretCardController::collected)
      .field("firstCard", &SecretCardController::firstCard)
      .field("ended", &SecretCardController::ended)
      .field("hintEnded", &SecretCardController::hintEnded)
      .field("description", &SecretCardController::description)
      .field("descriptionField", &SecretCardController::descriptionField)
      .field("lcontrol", &SecretCardController::lcontrol);
}

}  // namespace game::cards
