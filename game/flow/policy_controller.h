#pragma once
// The privacy and terms dialog: the privacy information, the withdrawal notice, the licence
// agreement and the product terms in a scrollable window of 15 lines, with a button that opens
// the privacy policy page and one that records the consent and goes on to the menu's loader.
// A player agreeing for the first time is asked first whether to play the tutorial.
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "game/flow/range.h"

namespace game::flow {

class PolicyController : public engine::core::Component {
 public:
  using Element = engine::core::Ref<engine::gui::ScreenTexture>;
  // Lines shown at once: `from` to `from` + 14.
  static constexpr int kWindowLines = 14;
  // Where agreeing leads: the tutorial's question on the first agreement, the menu's loader after.
  static constexpr const char* kTutorialOfferScene = "tutorial_offer";
  static constexpr const char* kMenuLoaderScene = "loader_aml";

  static void registerType();

  Element Headline;
  Element Header;
  Element ScrollBar;
  Element ScrollBucket;
  Element ScrollBackground;
  engine::core::Ref<engine::gui::ScreenText> txField;
  Element Agree;
  Element Info;
  float txBias = 0.0f;
  engine::core::Color a{0.03922f, 0.03922f, 0.03922f, 0.5f};
  engine::core::Color b{0.86275f, 0.86275f, 0.86275f, 0.5f};
  bool desktop = false;
  int len = 0;
  int from = 0;
  int fading = 0;
  float fSize = 0.0f;
  Range bucketRange;
  std::vector<std::string> msgSplitted;
  Element refTex;
  std::string curText;
  int curFrom = -1;

  void start() override;
  void update() override;

  // The four blocks of the text; headings are set at 1.5 times the text's font size.
  std::string getNewPrivacyText() const;
  static std::string getWithdrawText();
  std::string getEulaText() const;
  std::string getProductText() const;
  // The lines from max(0, starts) to min(ends, line count - 1), joined with line feeds.
  std::string msgCurrent(int starts, int ends) const;

  void blendContent(bool visible);
  engine::core::Routine fade(Element tex, bool visible, bool overblend);
  engine::core::Routine fade(engine::core::Ref<engine::gui::ScreenText> tex, bool visible);
  void manageScrollbar();
  void arrangeImmediate();

 private:
  std::string heading(const std::string& title) const;
  void buildText();
  void pressButtons();
  void agree();
  void scroll();
  void showWindow();

  bool agreed_ = false;
};

}  // namespace game::flow
