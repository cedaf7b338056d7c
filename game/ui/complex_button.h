#pragma once
// One mission tile of the mission selection: the mission number with a glow behind it, three
// medals for the stored rank, a badge for the difficulty the rank was earned at and a badge for
// a perfect result. The screen shows it with `call` and fades it out with the same call.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/texture.h"

namespace game::ui {

class ComplexButton : public engine::core::Component {
 public:
  using Element = engine::core::Ref<engine::gui::ScreenTexture>;
  using Picture = std::shared_ptr<engine::render::Texture>;

  // The number text and its glow.
  struct Count {
    engine::core::Ref<engine::gui::ScreenText> element;
    std::string caption;   // shown before the first call
    std::string FontName;  // under "Fonts/", without the class suffix
    engine::core::Color colorEnabled = engine::core::Color::white();
    Element glow;
    engine::core::Vector2 glowSizeInPx;  // high-resolution pixels
    engine::core::Color glowRecolor{0.5f, 0.5f, 0.5f, 1.0f};
  };
  // The medals and badges and their pictures.
  struct Ranking {
    // Bronze and silver medal.
    struct BaseGraphic {
      Picture graphicHD;
      Picture disabledHD;
      Picture graphicLD;
      Picture disabledLD;
    };
    struct GoldGraphic {
      Picture graphicHD;
      Picture disabledHD;
      Picture graphicLD;
      Picture disabledLD;
    };
    struct DifficultyGraphic {
      Picture easyHD;
      Picture easyLD;
      Picture normalHD;
      Picture normalLD;
      Picture hardHD;
      Picture hardLD;
    };
    // The perfect badge.
    struct SuperGraphic {
      Picture easyHD;
      Picture easyLD;
      Picture normalHD;
      Picture normalLD;
      Picture hardHD;
      Picture hardLD;
    };
    // Bronze, silver, gold, difficulty badge, perfect badge: exactly five.
    std::vector<Element> elements;
    BaseGraphic baseGraphics;
    GoldGraphic goldGraphics;
    DifficultyGraphic difficultyGraphic;
    SuperGraphic superGraphics;
  };

  static void registerType();

  Count count;
  Ranking rank;

  void start() override;

  // Shows the tile for one mission (rank 0..4, difficulty 0..2), or fades it out when `visible`
  // is false.
  void call(int rankState, int difficultyState, int numCaption, bool visible);

  // Whether set-up found its five elements.
  bool ready() const { return ready_; }

 private:
  void setUpBadges();
  void setUpNumber();
  void setUpGlow();
  void showRank(int rankState, int difficultyState);
  void playMedals();
  const Picture& pick(const Picture& hd, const Picture& ld) const { return hd_ ? hd : ld; }
  const Picture& difficultyPicture(int difficulty, bool perfect) const;
  engine::core::Routine fadeOut();

  bool hd_ = false;
  bool ready_ = false;
  Element glow_;
  Element rGold_;
  Element rSilver_;
  Element rBronze_;
  Element rDifficulty_;
  Element rPerfect_;
  engine::core::Ref<engine::gui::ScreenText> num_;
};

}  // namespace game::ui
