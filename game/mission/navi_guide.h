#pragma once
// The on-screen hints of a mission: an arrow towards the current zone, the U-turn, match, wait
// and cleared signs, and a ring turning behind the wait and cleared signs.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::gui {
class ScreenTexture;
}
namespace engine::render {
class Texture;
}

namespace game::mission {

class LevelController;

// The hint the guide shows. Finished is never set.
enum class GuideStateCollection { Invisible = 0, uTurn = 1, Match = 2, Wait = 3, Cleared = 4, Finished = 5, Next = 6 };

// The guide's signs and looks.
struct GuideElementCollection {
  using SignRef = engine::core::Ref<engine::gui::ScreenTexture>;
  SignRef Cleared;
  SignRef Match;
  SignRef Next;
  SignRef uTurn;
  SignRef Wait;
  engine::core::Color ClearedCol{0.212f, 0.573f, 0.11f, 1.0f};
  engine::core::Color WaitCol{0.295f, 0.58f, 1.0f, 0.941f};
  std::string CircleTexNameLD;
  std::string CircleTexNameHD;
  std::string ArrowTexNameLD;
  std::string ArrowTexNameHD;
  float CircleSpeed = 40.0f;
};

class NaviGuide : public engine::core::Component {
 public:
  GuideStateCollection state = GuideStateCollection::Invisible;
  int32_t lastState = 0;
  GuideElementCollection GuideElement;
  engine::core::Ref<engine::audio::AudioSource> feedback;
  engine::core::Ref<engine::audio::AudioSource> audWait;
  engine::core::Color defaultColor{0.5f, 0.5f, 0.5f, 0.5f};
  float lerp = 0.0f;
  float maxClearedTime = 2.0f;
  float maxNextTime = 8.0f;
  float maxTurnTime = 6.0f;
  std::shared_ptr<engine::render::Texture> circle;
  std::shared_ptr<engine::render::Texture> arrow;
  engine::core::Rect circlePos;
  engine::core::Ref<engine::core::Transform> navPoint;
  engine::core::Ref<LevelController> lcontrol;
  engine::core::Ref<engine::core::GameObject> eye;
  // Set while a notice covers the middle of the screen (a secret card's), where the guide's
  // signs are drawn: the guide keeps them back until it has gone.
  bool heldBack = false;

  void start() override;
  void update() override;
  void onGUI() override;

  // The signed horizontal angle in degrees from the camera's view to the zone marker, seen from
  // the car.
  float deviationAngle();
  void hideImmediate();
  // Every sign of GuideElement.
  std::array<const GuideElementCollection::SignRef*, 5> signs() const;

  static void registerType();

 private:
  engine::core::Routine leadIn();
  bool ensureNavPoint();
  void fade(const GuideElementCollection::SignRef& sign);
  void hide(const GuideElementCollection::SignRef& sign);
  static bool shown(const GuideElementCollection::SignRef& sign);
  void runClearedSign();
  void runNextSign(bool off);
  void runTurnSign();
  void playHintSound();
  bool levelRunning() const;
  void drawRotated(const std::shared_ptr<engine::render::Texture>& texture, float angle);

  float nextEyeSearch_ = 0.0f;
};

}  // namespace game::mission
