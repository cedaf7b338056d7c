/*
 * Serves the game's settings from three sources: preference objects held by the class, the
 * preference store itself for the two control sizes, and values worked out from the screen or the
 * device. A quality set for the run hides the stored one until chooseQuality or resetCaches drops
 * it. The HD answer and the language are kept after the first request, while the size class is
 * worked out again at each call.
 */
#include <algorithm>

#include "engine/core/screen.h"
#include "engine/platform/device_services.h"
#include "engine/platform/preference_store.h"
#include "game/data/io.h"

namespace game::data {
namespace {

using engine::platform::PreferenceStore;

constexpr std::string_view kControlButtonSizeKey = "sys_conBSize";
constexpr std::string_view kControlWheelSizeKey = "sys_conWSize";

// An absent key reads as 0, the middle of both ranges that the size setters clamp to.
int32_t storedOrZero(std::string_view key) {
  PreferenceStore& store = PreferenceStore::current();
  return store.hasKey(key) ? store.getInt(key, 0) : 0;
}

int screenSum() { return engine::core::Screen::width() + engine::core::Screen::height(); }

}  // namespace

int32_t IO::Settings::Music() { return music_.get(); }
void IO::Settings::setMusic(int32_t value) { music_.set(value); }
int32_t IO::Settings::MirrorHud() { return mirrorHud_.get(); }
void IO::Settings::setMirrorHud(int32_t value) { mirrorHud_.set(value); }
int32_t IO::Settings::InputHud() { return inputHud_.get(); }
void IO::Settings::setInputHud(int32_t value) { inputHud_.set(value); }
// The run's value wins, so setQuality has no visible effect on this result while one is set.
int32_t IO::Settings::Quality() { return qualityForRun_ ? *qualityForRun_ : quality_.get(); }
void IO::Settings::setQuality(int32_t value) { quality_.set(value); }
void IO::Settings::setQualityForRun(int32_t value) { qualityForRun_ = value; }
void IO::Settings::chooseQuality(int32_t value) {
  // Without this reset the choice would stay hidden: with 1 set for the run, setQuality(0) still
  // reads back 1, chooseQuality(0) reads back 0.
  qualityForRun_.reset();
  quality_.set(value);
}
int32_t IO::Settings::Difficulty() { return difficulty_.get(); }
void IO::Settings::setDifficulty(int32_t value) { difficulty_.set(value); }
int32_t IO::Settings::DefaultCam() { return defaultCam_.get(); }
void IO::Settings::setDefaultCam(int32_t value) { defaultCam_.set(value); }
int32_t IO::Settings::AutoReverse() { return autoReverse_.get(); }
void IO::Settings::setAutoReverse(int32_t value) { autoReverse_.set(value); }
int32_t IO::Settings::Aic() { return aic_.get(); }
void IO::Settings::setAic(int32_t value) { aic_.set(value); }
int32_t IO::Settings::ParkingSensors() { return parkingSensors_.get(); }
void IO::Settings::setParkingSensors(int32_t value) { parkingSensors_.set(value); }

int32_t IO::Settings::ControlButtonSize() { return storedOrZero(kControlButtonSizeKey); }

void IO::Settings::setControlButtonSize(int32_t value) {
  // The range is enforced on writing only: 9 is stored as 6, but a value already in the store is
  // returned as it is.
  PreferenceStore::current().setInt(kControlButtonSizeKey, std::clamp(value, -6, 6));
}

int32_t IO::Settings::ControlWheelSize() { return storedOrZero(kControlWheelSizeKey); }

void IO::Settings::setControlWheelSize(int32_t value) {
  PreferenceStore::current().setInt(kControlWheelSizeKey, std::clamp(value, -8, 8));
}

bool IO::Settings::IsHD() {
  // Taking the longer side makes the answer the same in portrait and landscape.
  if (!isHD_) isHD_ = std::max(engine::core::Screen::width(), engine::core::Screen::height()) >= 1350;
  return *isHD_;
}

std::string IO::Settings::SizeMode() {
  int s = screenSum();
  // The limits apply to width plus height: 1280x720 gives 2000 and so "md", 1920x1080 gives 3000
  // and so "hd".
  if (s < 1880) return "ld";
  if (s < 2650) return "md";
  return "hd";
}

float IO::Settings::SizeMul() {
  int s = screenSum();
  if (s < 1880) return 1.0f;
  if (s < 2650) return 1.6f;
  // The first two limits must match those of SizeMode; this one splits "hd", so a sum of 3000
  // gives 2.15 and 4000 gives 2.7.
  if (s < 3300) return 2.15f;
  return 2.7f;
}

std::string IO::Settings::SysLang() {
  // Empty stands for "not asked yet", so an empty answer from the device is asked for again next
  // time.
  if (language_.empty()) language_ = engine::platform::DeviceServices::current().systemLanguage();
  return language_;
}

void IO::Settings::resetCaches() {
  for (CachedPreference* p : {&music_, &mirrorHud_, &inputHud_, &quality_, &difficulty_, &defaultCam_,
                              &autoReverse_, &aic_, &parkingSensors_}) {
    p->reset();
  }
  qualityForRun_.reset();
  isHD_.reset();
  language_.clear();
}

}  // namespace game::data
