#pragma once
// The game's global data: the built-in catalogue of cars, themes and missions, the stored
// settings and selection with their caches, the rank book, usage reports and the consent flag.
// Everything is static and runs on the game thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/vector3.h"
#include "game/data/action_name.h"
#include "game/data/cached_preference.h"
#include "game/data/car_state.h"
#include "game/data/level_log_state.h"

namespace game::data {

class IO {
 private:
  static std::array<CarState, 6> buildCatalogue();

 public:
  // The six cars in their fixed order; built once at static initialisation, never changed.
  static inline const std::array<CarState, 6> Car = buildCatalogue();

  // The player's settings and the values derived from the screen and the device.
  class Settings {
   public:
    static int32_t Music();
    static void setMusic(int32_t value);
    static int32_t MirrorHud();
    static void setMirrorHud(int32_t value);
    static int32_t InputHud();
    static void setInputHud(int32_t value);
    // The run's quality level (the command line's) while one is set, else the stored one.
    static int32_t Quality();
    static void setQuality(int32_t value);
    // A quality level for this run only, in front of the stored one, which stays as it is.
    static void setQualityForRun(int32_t value);
    // The player's choice in the options: stored, and it ends the run's own level.
    static void chooseQuality(int32_t value);
    static int32_t Difficulty();
    static void setDifficulty(int32_t value);
    static int32_t DefaultCam();
    static void setDefaultCam(int32_t value);
    static int32_t AutoReverse();
    static void setAutoReverse(int32_t value);
    static int32_t Aic();
    static void setAic(int32_t value);
    // The parking sensors: 1 on (also when never set), 0 off.
    static int32_t ParkingSensors();
    static void setParkingSensors(int32_t value);
    // Not cached; stored clamped to -6..6.
    static int32_t ControlButtonSize();
    static void setControlButtonSize(int32_t value);
    // Not cached; stored clamped to -8..8.
    static int32_t ControlWheelSize();
    static void setControlWheelSize(int32_t value);

    // Whether the larger screen side is at least 1350 pixels; decided once per run.
    static bool IsHD();
    // "ld", "md" or "hd" by the sum of the screen's sides, on every call.
    static std::string SizeMode();
    // 1.0, 1.6, 2.15 or 2.7 by the sum of the screen's sides, on every call.
    static float SizeMul();
    // The device's language name ("English", "German", ...); asked once per run.
    static std::string SysLang();

   private:
    friend class IO;
    static void resetCaches();

    static inline CachedPreference music_{"_io_set_Music"};
    static inline CachedPreference mirrorHud_{"_io_set_Mirror"};
    static inline CachedPreference inputHud_{"_io_set_Input"};
    static inline CachedPreference quality_{"_io_set_Quality"};
    static inline CachedPreference difficulty_{"_io_set_Difficulty"};
    static inline CachedPreference defaultCam_{"_io_set_Camera"};
    static inline CachedPreference autoReverse_{"_io_set_autoRev"};
    static inline CachedPreference aic_{"_io_sys_aic"};
    static inline CachedPreference parkingSensors_{"_io_set_Sensors", 1};
    static inline std::optional<int32_t> qualityForRun_;
    static inline std::optional<bool> isHD_;
    static inline std::string language_;
  };

  // The selected car, theme and mission, and the rules that lock cars and themes.
  class State {
   public:
    // 1-based car number.
    static int32_t LoadCar();
    static void setLoadCar(int32_t value);
    // 0-based theme index.
    static int32_t LoadTheme();
    static void setLoadTheme(int32_t value);
    // 1-based mission number.
    static int32_t LoadMission();
    static void setLoadMission(int32_t value);

    // The scene of the selected mission: "Carpark_Cargo", "Channel_B", ...
    static std::string getLoadString();
    // Whether the car (0-based) lacks the stars of the car before it.
    static bool carLockState(int index);
    static bool themeLockState(int index, int themeIndex);
    // Whether the special unlock condition of "Law" or "Bolt" is met.
    static bool specialCondState(std::string_view carName);

   private:
    friend class IO;
    static void resetCaches();

    static inline CachedPreference loadCar_{"_io_LC"};
    static inline CachedPreference loadTheme_{"_io_TE"};
    static inline CachedPreference loadMission_{"_io_LM"};
  };

  // The best rank of every mission and its difficulty, and the star sums over them.
  class Ranking {
   public:
    static int32_t getMissionRank(std::string_view car, int theme, int mission);
    static int32_t getMissionDifficulty(std::string_view car, int theme, int mission);
    static int32_t getOverallRank(std::string_view car);
    static int32_t getThemeRank(std::string_view car, int themeID);
    static int32_t getTotalRank();
    static void setRank(std::string_view car, int theme, int mission, int32_t setToRank, int32_t difficulty);
    static void RankRESET();
    static void checkPatchedMissions();

    // "Cargo_0_10": car name, 0-based theme, 1-based mission.
    static std::string rankKey(std::string_view car, int theme, int mission);
    // The rank key + "_d".
    static std::string difficultyKey(std::string_view car, int theme, int mission);
  };

  // Mission and tap reports; an empty base address sends nothing.
  static void LogLevelStatus(std::string_view logStatsUrl, LevelLogState state);
  static void LogActionCall(std::string_view logStatsUrl, ActionName actionCall);
  // A base address for every report of this run in place of each sender's own (the command
  // line's --usage-reports); empty: each sender keeps its own.
  static void setReportBase(std::string base) { reportBase_ = std::move(base); }

  // Whether the privacy terms were accepted ("sysConsent" is present); logs every read.
  static bool PolicyConsented();
  static void setPolicyConsented(bool value);

  // Where the camera is, for distance-based detail; not stored.
  static engine::core::Vector3 ActorPosition() { return actorPosition_; }
  static void setActorPosition(const engine::core::Vector3& value) { actorPosition_ = value; }

  // Empties every cache and the kept screen and language values, as at the start of a run.
  static void resetCaches();

 private:
  static inline engine::core::Vector3 actorPosition_{};
  static inline std::string reportBase_;
};

}  // namespace game::data
