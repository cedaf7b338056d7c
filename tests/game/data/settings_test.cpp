// Settings and selection properties: keys, caches, clamps, screen classes and the language.
#include <gtest/gtest.h>

#include <string>

#include "data_fixture.h"

namespace {

using engine::core::Screen;
using game::data::IO;

class SettingsTest : public parking::testing::DataFixture {};

// One static property as plain function pointers plus its store key, so a single loop can run the
// same checks on all rows.
struct CachedProperty {
  const char* key;
  int32_t (*get)();
  void (*set)(int32_t);
};

// A row added here is covered by three tests, which expect it to read 0 when unset, to store
// values as given and to cache its first read. ParkingSensors stays out because it reads 1 when
// unset.
const CachedProperty kCachedProperties[] = {
    {"_io_set_Music", IO::Settings::Music, IO::Settings::setMusic},
    {"_io_set_Mirror", IO::Settings::MirrorHud, IO::Settings::setMirrorHud},
    {"_io_set_Input", IO::Settings::InputHud, IO::Settings::setInputHud},
    {"_io_set_Quality", IO::Settings::Quality, IO::Settings::setQuality},
    {"_io_set_Difficulty", IO::Settings::Difficulty, IO::Settings::setDifficulty},
    {"_io_set_Camera", IO::Settings::DefaultCam, IO::Settings::setDefaultCam},
    {"_io_set_autoRev", IO::Settings::AutoReverse, IO::Settings::setAutoReverse},
    {"_io_sys_aic", IO::Settings::Aic, IO::Settings::setAic},
    {"_io_LC", IO::State::LoadCar, IO::State::setLoadCar},
    {"_io_TE", IO::State::LoadTheme, IO::State::setLoadTheme},
    {"_io_LM", IO::State::LoadMission, IO::State::setLoadMission},
};

TEST_F(SettingsTest, CachedPropertiesReadZeroFromAFreshStoreWithoutCreatingKeys) {
  for (const CachedProperty& p : kCachedProperties) {
    EXPECT_EQ(p.get(), 0) << p.key;
  }
  // Reading must not write the default back, or a store that was only read would no longer look
  // fresh.
  EXPECT_TRUE(store_.all().empty());
}

// The parking sensors are on until the player switches them off, and the key is written only then.
TEST_F(SettingsTest, ParkingSensorsAreOnByDefaultAndStoredUnderTheirKey) {
  EXPECT_EQ(IO::Settings::ParkingSensors(), 1);
  EXPECT_TRUE(store_.all().empty());
  IO::Settings::setParkingSensors(0);
  EXPECT_EQ(store_.getInt("_io_set_Sensors", -1), 0);
  // restart() begins a new run on the same `store_`, so the 0 read next comes from the stored key
  // and not from memory.
  restart();
  EXPECT_EQ(IO::Settings::ParkingSensors(), 0);
  IO::Settings::setParkingSensors(1);
  restart();
  EXPECT_EQ(IO::Settings::ParkingSensors(), 1);
}

TEST_F(SettingsTest, CachedPropertiesWriteTheirKey) {
  // Each row gets its own number, 1 for Music up to 11 for LoadMission. Quality is given 4 and
  // returns 4, so these setters do not clamp.
  int32_t value = 1;
  for (const CachedProperty& p : kCachedProperties) {
    p.set(value);
    EXPECT_EQ(store_.getInt(p.key, -1), value) << p.key;
    EXPECT_EQ(p.get(), value) << p.key;
    ++value;
  }
}

TEST_F(SettingsTest, StoreChangesBehindACachedPropertyShowOnlyInTheNextRun) {
  for (const CachedProperty& p : kCachedProperties) {
    // Writes past the setter, straight into the store. The first get() takes 2 into the cache, so
    // the 5 written next stays unseen until restart().
    store_.setInt(p.key, 2);
    EXPECT_EQ(p.get(), 2) << p.key;
    store_.setInt(p.key, 5);
    EXPECT_EQ(p.get(), 2) << p.key << " was read from the cache";
  }
  restart();  // the next run
  for (const CachedProperty& p : kCachedProperties) EXPECT_EQ(p.get(), 5) << p.key;
}

// A run's own quality level (the command line's) is read in front of the stored one and leaves
// it as it is, also when the first start's defaults are written; a choice of the player's in the
// options replaces it, and the next run has none.
TEST_F(SettingsTest, ARunsQualityLevelStandsBeforeTheStoredOneUntilThePlayerChooses) {
  // The run's level 3 hides the stored one: setQuality(1) reaches the store, yet Quality() still
  // returns 3.
  IO::Settings::setQualityForRun(3);
  IO::Settings::setQuality(1);
  EXPECT_EQ(IO::Settings::Quality(), 3);
  EXPECT_EQ(store_.getInt("_io_set_Quality", -1), 1);
  // Unlike setQuality, this drops the run's level, so the value read and the value stored agree
  // again at 2.
  IO::Settings::chooseQuality(2);
  EXPECT_EQ(IO::Settings::Quality(), 2);
  EXPECT_EQ(store_.getInt("_io_set_Quality", -1), 2);
  IO::Settings::setQualityForRun(0);
  // Neither the 3 nor the 0 given for the run shows up afterwards; the stored 2 does.
  restart();
  EXPECT_EQ(IO::Settings::Quality(), 2);
}

// Buttons are limited to -6..6 and wheels to -8..8 when written: 9 is stored as 6 for a button and
// as 8 for a wheel, while -3 passes unchanged.
TEST_F(SettingsTest, ControlSizesAreStoredClampedAndReadUncached) {
  struct Row {
    const char* key;
    void (*set)(int32_t);
    int32_t (*get)();
    int32_t written;
    int32_t stored;
  };
  const Row rows[] = {
      {"sys_conBSize", IO::Settings::setControlButtonSize, IO::Settings::ControlButtonSize, 9, 6},
      {"sys_conBSize", IO::Settings::setControlButtonSize, IO::Settings::ControlButtonSize, -7, -6},
      {"sys_conBSize", IO::Settings::setControlButtonSize, IO::Settings::ControlButtonSize, -3, -3},
      {"sys_conWSize", IO::Settings::setControlWheelSize, IO::Settings::ControlWheelSize, -20, -8},
      {"sys_conWSize", IO::Settings::setControlWheelSize, IO::Settings::ControlWheelSize, 8, 8},
      {"sys_conWSize", IO::Settings::setControlWheelSize, IO::Settings::ControlWheelSize, 9, 8},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.key) + " <- " + std::to_string(r.written));
    r.set(r.written);
    // The fallback 99 lies outside both ranges, so a missing key cannot pass as a stored value.
    EXPECT_EQ(store_.getInt(r.key, 99), r.stored);
    EXPECT_EQ(r.get(), r.stored);
    // A direct store write shows at once, so these getters keep no cache; with the key deleted
    // they read 0. Deleting it also gives the next row a clean start.
    store_.setInt(r.key, 1);
    EXPECT_EQ(r.get(), 1);
    store_.deleteKey(r.key);
    EXPECT_EQ(r.get(), 0);
  }
}

TEST_F(SettingsTest, ScreenClasses) {
  struct Row {
    int width;
    int height;
    const char* mode;
    float mul;
    bool hd;
  };
  // Several rows sit in pairs on either side of a limit, such as 1200x679 "ld" and 1200x680 "md".
  // The flag is separate from the class: it turns on when either side reaches 1350, so 480x1350 is
  // "ld" and still HD.
  const Row rows[] = {
      {800, 480, "ld", 1.0f, false},    {1280, 720, "md", 1.6f, false},  {1920, 1080, "hd", 2.15f, true},
      {2560, 1440, "hd", 2.7f, true},   {1200, 679, "ld", 1.0f, false},  {1200, 680, "md", 1.6f, false},
      {1349, 1300, "md", 1.6f, false},  {1350, 1300, "hd", 2.15f, true}, {1650, 1649, "hd", 2.15f, true},
      {1650, 1650, "hd", 2.7f, true},   {1349, 300, "ld", 1.0f, false},  {480, 1350, "ld", 1.0f, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
    // IsHD keeps its first answer for the run, so without a restart the false of 800x480 would
    // still be returned at 1920x1080.
    restart();
    Screen::setSize(r.width, r.height);
    EXPECT_EQ(IO::Settings::SizeMode(), r.mode);
    EXPECT_EQ(IO::Settings::SizeMul(), r.mul);
    EXPECT_EQ(IO::Settings::IsHD(), r.hd);
  }
}

TEST_F(SettingsTest, HdFlagIsKeptForTheRunWhileTheClassFollowsTheScreen) {
  Screen::setSize(1920, 1080);
  // This first read fixes the flag for the run. After the change to 800x480 it stays true, while
  // SizeMode and SizeMul are worked out from the new size.
  EXPECT_TRUE(IO::Settings::IsHD());
  Screen::setSize(800, 480);
  EXPECT_TRUE(IO::Settings::IsHD());
  EXPECT_EQ(IO::Settings::SizeMode(), "ld");
  EXPECT_EQ(IO::Settings::SizeMul(), 1.0f);
  restart();  // the next run
  EXPECT_FALSE(IO::Settings::IsHD());
}

TEST_F(SettingsTest, SystemLanguageIsAskedOncePerRun) {
  device_.setSystemLanguage("German");
  EXPECT_EQ(IO::Settings::SysLang(), "German");
  // The device already answers "French" here, but the run keeps the "German" it read first; only
  // the restart makes it ask again.
  device_.setSystemLanguage("French");
  EXPECT_EQ(IO::Settings::SysLang(), "German");
  restart();  // the next run
  EXPECT_EQ(IO::Settings::SysLang(), "French");
}

TEST_F(SettingsTest, ActorPositionIsHeldInMemoryAndStartsAtTheOrigin) {
  IO::setActorPosition({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(IO::ActorPosition().z, 3.0f);
  // Setting the position creates no key, which is why the next run starts from zero again.
  EXPECT_TRUE(store_.all().empty());
  restart();  // the next run
  EXPECT_EQ(IO::ActorPosition().x, 0.0f);
  EXPECT_EQ(IO::ActorPosition().z, 0.0f);
}

}  // namespace
