#pragma once
// The rank display of the victory dialog: brings in the stars of a won mission one after the
// other, flashes the perfect badge for the top rank and announces every car just unlocked.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"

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

class RankControl : public engine::core::Component {
 public:
  using Element = engine::core::Ref<engine::gui::ScreenTexture>;
  using Picture = std::shared_ptr<engine::render::Texture>;

  Element StarA;
  Element StarB;
  Element StarC;
  Element Perfect;
  Element PerfectEffect;
  Element UnlockCar;
  Picture StarLD;
  Picture StarHD;
  Picture PerfectLD;
  Picture PerfectHD;
  Picture PerfectFx;
  Picture UnlockCarLD;
  Picture UnlockCarHD;
  engine::core::Ref<engine::audio::AudioSource> AudioStar;
  engine::core::Ref<engine::audio::AudioSource> AudioPerfect;
  bool hd = false;

  void start() override;

  // Starts the display for a rank, clamped to 1..4 first.
  void callRankAnim(int32_t rank);

  static void registerType();

 private:
  engine::core::Routine rankSequence(int32_t rank);
  void starIn(const Element& star);
  void starIdle(const Element& star);
  void announceUnlocks();
  engine::core::Routine perfectFlash();
  // Once faded out, the flash lets its picture go until it flashes again.
  engine::core::Routine releaseFlashPicture(Element flash);
  engine::core::Routine shake(Element element, float duration);

  std::string flashPicture_;  // the resource the flash's picture was loaded from
};

}  // namespace game::mission
