#pragma once
// A secret card hidden in a track: the player's car picks it up by driving within 2 m of it, and
// it counts only when the mission is then won. A counted card never lies in a track again; the
// very first card a player picks up also shows a one-time explanation.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace engine::gui {
class ScreenTexture;
}
namespace game::mission {
class LevelController;
}

namespace game::cards {

class SecretCardController : public engine::core::Component {
 public:
  // Preference keys: the cards counted so far, one key per counted card (its presence counts),
  // and the explanation having been shown.
  static constexpr const char* kCountKey = "sys_sct";
  static constexpr const char* kCollectedPrefix = "sys_scc_";
  static constexpr const char* kDescriptionKey = "sys_scdesc";
  static constexpr float kPickUpDistance = 2.0f;
  static constexpr float kDescriptionSeconds = 6.0f;

  int32_t cardID = 0;
  int32_t totalCards = 0;
  engine::core::Ref<engine::core::Transform> player;
  engine::core::Ref<engine::core::Transform> myTransform;
  bool playerConnected = false;
  bool searching = false;
  bool collected = false;
  bool firstCard = false;
  bool ended = false;
  bool hintEnded = false;
  engine::core::Ref<engine::gui::ScreenTexture> description;
  engine::core::Ref<engine::core::GameObject> descriptionField;
  engine::core::Ref<mission::LevelController> lcontrol;

  static std::string collectedKey(int32_t cardID) { return kCollectedPrefix + std::to_string(cardID); }

  void start() override;
  void update() override;

  static void registerType();

 private:
  engine::core::Routine searchPlayer();
  engine::core::Routine endHintLater();
  engine::core::Routine releasePicturesLater();
  engine::core::Routine holdGuideBack();
  void pickUp();
  void settle();
  void showDescription();
};

}  // namespace game::cards
