#pragma once
// The once-per-launch work on the stored data that must happen before any menu or mission reads
// it: factory defaults on a first start, the two one-time patches, the interstitial counter's
// repair and the store link. The start-up scene runs it, and so does a run that opens a mission
// directly, so that both meet the same stored state.
namespace game::flow {

class LaunchSteps {
 public:
  // Runs the steps in order; true when this launch restored the factory defaults. `backLink`
  // is stored under "GsSBL" (a value outside 0..2 as 2).
  static bool run(int backLink);

  static void restoreFactoryDefaults();
  static void patchCameraSettings();
  static void patchUnlockNotices();
  static void repairInterstitialCounter();
  static void storeBackLink(int backLink);
};

}  // namespace game::flow
