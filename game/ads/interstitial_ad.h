#pragma once
// Keeps an interstitial loaded, retries failed loads every 60 s, can open interstitials by itself
// with a minimum delay between two, hands the plug-in's callbacks over to the game thread and
// draws a small test panel.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/ads/ad_settings.h"
#include "game/ads/interstitial_manager.h"
#include "game/ads/marshalled_events.h"
#include "game/ads/status_text.h"

namespace game::ads {

class InterstitialAd : public engine::core::Component, public InterstitialManager::IInterstitialAdListener {
 public:
  static void registerType();

  std::string MyInterstitialAdUnit = AdSettings::kTestInterstitialAdUnit;
  bool OpenAutomaticallyWhenReady = false;
  int MinDelayBetweenInterstitials = 60;  // seconds after the last opened interstitial
  bool DoNotDestroy = false;

  ~InterstitialAd() override;

  // The manager has one loaded and more than MinDelayBetweenInterstitials seconds have passed
  // since the last one opened.
  virtual bool IsReady() const;
  void ReInit();
  void MarshalEventToGameThread(std::function<void()> call) { marshalledEvents_.add(std::move(call)); }
  engine::core::Routine RetryLater(float seconds);
  // The status line of the test panel; safe from any thread.
  std::string info() const { return info_.get(); }
  // The caption of the test panel's show button.
  std::string showButtonLabel() const;

  // The plug-in's callbacks, on its thread.
  void OnAdRequestFailed(InterstitialManager::AdRequestErrorCode errorCode) override;
  void OnAdReadyToShow(bool isPersonalized) override;
  void OnAdShowingInterstitial() override;
  void OnAdClickedLeavingApp() override;
  void OnAdClosedReturningToApp() override;

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
  void update() override;
  void onGUI() override;

 private:
  class Relay;

  // Whole seconds left of the minimum delay, rounded down.
  long long secondsToNextInterstitial() const;
  static void openBuildIndex(int index);

  MarshalledEvents marshalledEvents_;
  StatusText info_{"Initializing interstitial.."};
  std::shared_ptr<Relay> relay_;
  bool duplicate_ = false;
};

}  // namespace game::ads
