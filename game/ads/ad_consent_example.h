#pragma once
// A self-contained consent screen: asks the plug-in for the consent state, explains it, asks
// whether ads may be personalized when that is needed, lists up to five ad providers with links
// to their privacy policies, and starts the game scene after a 20 s countdown.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "game/ads/ad_consent_info.h"
#include "game/ads/ad_settings.h"
#include "game/ads/debug_location.h"

namespace game::ads {

class AdConsentExample : public engine::core::Component {
 public:
  // One control of the screen, top to bottom, with where it was last drawn.
  struct Control {
    enum class Kind { Label, Button, BeginRow, EndRow };
    Kind kind = Kind::Label;
    std::string text;
    engine::core::Color content = engine::core::Color::white();
    engine::core::Color background = engine::core::Color::white();
    float maxWidth = 0.0f;
    float minHeight = 0.0f;
    std::function<void()> press;
    engine::core::Rect rect;
  };

  static void registerType();

  std::string AdmobPublisherIds = AdSettings::kTestPublisherId;
  ads::DebugLocation DebugLocation = ads::DebugLocation::SimulateRequiringConsentEeaUser;
  std::optional<AdConsentInfo> info;
  std::string displayText = "Retrieving ad consent information..";
  bool shouldDisplayConsentScreen = false;
  bool startTheGame = false;
  float startAt = 0.0f;  // level time at which the game scene loads; 0: not yet set
  bool isDebugBuild = false;

  static constexpr float kCountdownSeconds = 20.0f;
  static constexpr size_t kMaxProvidersShown = 5;

  void awake() override;
  void update() override;
  void onGUI() override;

  // Game thread: takes the state the plug-in reported.
  void OnAdConsentInfoReady(const AdConsentInfo& consent);
  // What the screen shows now, top to bottom.
  std::vector<Control> controls();
  // The controls of the last GUI pass, with the rectangles they were drawn in.
  const std::vector<Control>& drawnControls() const { return drawn_; }

 private:
  // The plug-in's answer, handed from its thread to the game thread.
  struct Inbox {
    std::mutex mutex;
    std::optional<AdConsentInfo> answer;
  };

  std::string buildNote() const;
  void answer(bool personalized);
  void changeConsent();
  void tickCountdown();
  void addQuestion(std::vector<Control>& out);
  void addProviders(std::vector<Control>& out);
  void addCountdown(std::vector<Control>& out);
  static void draw(std::vector<Control>& controls);

  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  std::vector<Control> drawn_;
  bool sceneRequested_ = false;
};

}  // namespace game::ads
