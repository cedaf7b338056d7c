#pragma once
// The parking sensors on the HUD: while the car is slow, the distance to the nearest obstacle
// ahead and behind, beeps that quicken as it comes closer, and in the current parking box, until
// the car matches it, which end is out and by how much. Switched by the player's setting.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/screen_text.h"
#include "game/mission/zone_fit.h"
#include "game/vehicle/parking_sensors.h"

namespace game::mission {

class LevelController;

class SensorDisplay : public engine::core::Component {
 public:
  float slowKmh = 10.0f;  // the sensors work below this speed
  // Screen fractions: under the timer at the top, clear of the car, the guide and the controls.
  engine::core::Vector2 frontAt{0.5f, 0.865f};
  engine::core::Vector2 rearAt{0.5f, 0.815f};
  engine::core::Vector2 hintAt{0.5f, 0.755f};

  static void registerType();

  void start() override;
  void update() override;

  // What the display shows now, for tests and screenshots.
  const vehicle::ParkingSensors::Reading& reading() const { return reading_; }
  const ZoneFit& fit() const { return fit_; }
  int beeps() const { return beeps_; }
  engine::gui::ScreenText* frontText() const { return front_.get(); }
  engine::gui::ScreenText* rearText() const { return rear_.get(); }
  engine::gui::ScreenText* hintText() const { return hint_.get(); }

  // "0.8 m" with one decimal, or two for the box hint.
  static std::string metres(float value, int decimals);

 private:
  bool working() const;
  ZoneFit currentFit() const;
  void showReading();
  void showFit();
  void beep(float dt);

  engine::core::Ref<LevelController> level_;
  engine::core::Ref<engine::audio::AudioSource> beeper_;
  engine::core::Ref<engine::gui::ScreenText> front_;
  engine::core::Ref<engine::gui::ScreenText> rear_;
  engine::core::Ref<engine::gui::ScreenText> hint_;
  vehicle::ParkingSensors::Reading reading_;
  ZoneFit fit_;
  float sinceBeep_ = 0.0f;
  int beeps_ = 0;
};

}  // namespace game::mission
