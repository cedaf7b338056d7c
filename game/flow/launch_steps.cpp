/*
 * Brings the stored preferences into a known state at launch. LaunchSteps::run looks for marker
 * keys to decide which one-time steps still have to run, then repairs the counter and stores the
 * back link on each call. The steps share no state but the preference store and IO, so their order
 * in run is what links them.
 */
#include "game/flow/launch_steps.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/device_services.h"
#include "engine/platform/preference_store.h"
#include "game/data/io.h"

namespace game::flow {

using data::IO;
using engine::core::Log;
using engine::platform::PreferenceStore;

namespace {

constexpr int kLowMemoryMB = 600;

}  // namespace

bool LaunchSteps::run(int backLink) {
  PreferenceStore& store = PreferenceStore::current();
  // Read once before any step writes, so the returned value describes the store as this launch
  // found it.
  const bool firstStart = !store.hasKey("FirstStart");
  if (firstStart) restoreFactoryDefaults();
  if (!store.hasKey("sys_patched_1")) patchCameraSettings();
  if (!store.hasKey("sys_patched_2")) patchUnlockNotices();
  repairInterstitialCounter();
  storeBackLink(backLink);
  return firstStart;
}

void LaunchSteps::restoreFactoryDefaults() {
  IO::Ranking::RankRESET();
  IO::Settings::setMusic(1);
  IO::Settings::setDifficulty(1);
  IO::Settings::setMirrorHud(0);
  IO::Settings::setInputHud(0);
  IO::State::setLoadCar(1);
  IO::State::setLoadMission(1);
  IO::State::setLoadTheme(0);
  // The limit itself counts as low memory: 600 MB gives quality 0 and sysLRAM 1, while 601 MB
  // gives quality 1 and sysLRAM 0.
  const bool lowMemory = engine::platform::DeviceServices::current().systemMemoryMB() <= kLowMemoryMB;
  IO::Settings::setQuality(lowMemory ? 0 : 1);
  PreferenceStore::current().setInt("sysLRAM", lowMemory ? 1 : 0);
  Log::info("First-Start detected: Restoring to factory defaults.");
}

void LaunchSteps::patchCameraSettings() {
  // The key's presence is the marker, not its value: run tests hasKey, so storing 0 is enough to
  // keep the player's later camera choices from being overwritten at the next launch.
  PreferenceStore::current().setInt("sys_patched_1", 0);
  IO::Settings::setDefaultCam(0);
  IO::Settings::setAutoReverse(1);
}

// Cars that are already unlocked get their unlock notice marked as shown.
void LaunchSteps::patchUnlockNotices() {
  // Index 0 is left out. A car with a special condition is judged by its name, the others by the
  // lock state at their index.
  for (int index = 1; index < static_cast<int>(IO::Car.size()); ++index) {
    const data::CarState& car = IO::Car[static_cast<size_t>(index)];
    const std::string& name = car.Name;
    const bool unlocked = car.requireSpecialCondition ? IO::State::specialCondState(name) : !IO::State::carLockState(index);
    Log::info("[SysPatch2]: Checking '" + name + "' " + (unlocked ? "is already unlocked." : "is locked."));
    if (!unlocked) continue;
    const std::string key = name + "E";
    PreferenceStore::current().setInt(key, 0);
    Log::info("[SysPatch2]: Writing key '" + key + "'.");
  }
  // Written after the loop, so a pass that was cut short runs again at the next launch; repeating
  // it only stores the same zeros.
  PreferenceStore::current().setInt("sys_patched_2", 0);
}

// A missing counter becomes 0 and one above 2 becomes 2, so 7 turns into 2 while 1 stays. Loader
// scenes with CnAic set add to this counter between launches.
void LaunchSteps::repairInterstitialCounter() {
  if (!PreferenceStore::current().hasKey("_io_sys_aic")) {
    IO::Settings::setAic(0);
  } else if (IO::Settings::Aic() > 2) {
    IO::Settings::setAic(2);
  }
}

void LaunchSteps::storeBackLink(int backLink) {
  PreferenceStore::current().setInt("GsSBL", backLink < 0 || backLink > 2 ? 2 : backLink);
}

}  // namespace game::flow
