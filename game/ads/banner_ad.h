#pragma once
// Shows one banner for as long as it is enabled: re-creates an adaptive banner when the screen
// turns, retries failed loads every 60 s, pauses the ad with the app, and hands the plug-in's
// callbacks that must run on the game thread over to it.
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/ads/ad_settings.h"
#include "game/ads/banner_manager.h"
#include "game/ads/marshalled_events.h"
#include "game/ads/status_text.h"

namespace game::ads {

class BannerAd : public engine::core::Component, public BannerManager::IBannerAdListener {
 public:
  enum class ScreenOrientation { Portrait, Landscape };

  static void registerType();

  BannerManager::BannerSize Size = BannerManager::BannerSize::FullWidth90dpMaxHeight;
  BannerManager::BannerPlacement Placement = BannerManager::BannerPlacement::SeparateFromGameAtBottomCenter;
  engine::core::Color BackgroundColor = engine::core::Color::black();
  std::string MyAdUnit = AdSettings::kTestBannerAdUnit;
  std::string Identity;  // a new random GUID for every instance
  bool DoNotDestroy = false;

  BannerAd();
  ~BannerAd() override;

  bool IsDynamicSize() const { return Size == BannerManager::BannerSize::FullWidth90dpMaxHeight; }
  bool IsSeparate() const { return static_cast<int>(Placement) < 0; }
  ScreenOrientation lastOrientation() const { return lastOrientation_; }
  // The banner's status line; safe from any thread.
  std::string info() const { return info_.get(); }

  void ReInit();
  engine::core::Routine RetryLater(float seconds);
  void MarshalEventToGameThread(std::function<void()> call) { marshalledEvents_.add(std::move(call)); }

  // The plug-in's callbacks, on its thread.
  void OnAdRequestFailed(BannerManager::AdRequestErrorCode errorCode) override;
  void OnAdSwitched(bool isPersonalized) override;
  void OnAdShowingOverlay() override;
  void OnAdClickedLeavingApp() override;
  void OnAdClosedReturningToApp() override;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;
  void onApplicationPause(bool paused) override;

  static ScreenOrientation currentOrientation();

 private:
  class Relay;

  ScreenOrientation lastOrientation_ = ScreenOrientation::Landscape;
  MarshalledEvents marshalledEvents_;
  StatusText info_{"Initializing banner.."};
  std::shared_ptr<Relay> relay_;  // what the plug-in calls; cut off when this component goes
  bool duplicate_ = false;
};

}  // namespace game::ads
