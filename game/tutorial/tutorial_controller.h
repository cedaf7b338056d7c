#pragma once
// The guided camera tour of the tutorial scene: a text box explains one thing at a time while
// the camera glides to the step's viewpoint and the screen elements that the step is about come
// in. A tap goes on (at most one every 2 s); after the last text step the camera takes the
// closing view, the screen fades and the loader "loader_aml" follows, and the store remembers
// that the tutorial was played to its end ("TutorialDone").
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/gui/font.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "game/ui/hud_element.h"
#include "game/ui/hud_tex_button.h"

namespace game::tutorial {

class TutorialController : public engine::core::Component {
 public:
  // One step of the tour.
  struct TutEntries {
    std::string name = "Step Name";
    engine::core::Ref<ui::HudTexButton> Dialog;  // not consulted
    engine::core::Ref<engine::core::Transform> CamPos;
    engine::core::Ref<engine::core::Transform> TargetPos;
    std::string English;
    std::string German;
    std::string Russian;
  };

  // The indices of Fields.
  enum FieldIndex { kSpeed = 0, kLives = 1, kZones = 2, kSection = 3, kFirstCamButton = 4, kLastCamButton = 6 };

  static constexpr const char* kNextScene = "loader_aml";
  static constexpr const char* kDoneKey = "TutorialDone";
  static constexpr float kTapLock = 2.0f;
  static constexpr float kSectionSeconds = 12.0f;

  static void registerType();

  std::vector<TutEntries> Entry;
  std::vector<engine::core::Ref<ui::HudElement>> Fields;
  engine::core::Ref<engine::core::Transform> myTransform;
  engine::core::Ref<engine::core::Transform> myLookAt;
  int index = 0;
  engine::core::Ref<engine::gui::ScreenText> myText;
  std::shared_ptr<engine::gui::Font> FontLd;
  std::shared_ptr<engine::gui::Font> FontHd;
  engine::core::Ref<engine::gui::ScreenTexture> overlay;
  engine::core::Ref<engine::gui::ScreenTexture> tutbox;
  engine::core::Ref<engine::gui::ScreenTexture> spinTouchTex;
  engine::core::Ref<engine::core::Transform> npcStarter;

  void start() override;
  void update() override;

  // The step's text in the system language: English and German have their own, every other
  // language reads the Russian one.
  static const std::string& textFor(const TutEntries& entry, const std::string& language);

  bool overclicking() const { return overclicking_; }
  bool finished() const { return finished_; }
  const engine::core::Rect& spinTouchArea() const { return spinTouchArea_; }

 private:
  void switchEntry();
  void onTap();
  engine::core::Routine overclick();
  engine::core::Routine callFieldStats(bool blendIn);
  engine::core::Routine countSectionTime();
  engine::core::Routine hasFinished();
  engine::core::Routine dialogOverlay(bool fadeIn, float duration);
  void blendField(int i, bool blendIn);
  ui::HudElement* field(int i) const;

  bool overclicking_ = false;
  bool finished_ = false;
  engine::core::Rect spinTouchArea_;
};

}  // namespace game::tutorial
