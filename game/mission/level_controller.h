#pragma once
// The single controller of a mission scene: activates the chosen track, places the player car,
// runs the countdown, the mission display and the zone marker, and hands the rest to plain
// parts: the mission clock, the sector timer, the pause dialog, the result dialogs and the rank
// rules. Its public fields are the ones the scene files carry.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/data/condition.h"
#include "game/data/level_log_state.h"
#include "game/mission/dialog_keys.h"
#include "game/mission/mission_clock.h"
#include "game/mission/pause_dialog.h"
#include "game/mission/result_dialogs.h"
#include "game/mission/sector_timer.h"
#include "game/vehicle/mission_events.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::gui {
class ScreenTexture;
}
namespace engine::scene {
class Prefab;
}
namespace game::ui {
class HudElement;
class MenuTextButton;
}  // namespace game::ui
namespace game::vehicle {
class MobileCarController;
}

namespace game::mission {

class NaviGuide;
class ZoneID;

class LevelController : public vehicle::MissionEvents {
 public:
  template <class T>
  using Ref = engine::core::Ref<T>;
  using Button = Ref<ui::MenuTextButton>;

  // One track of the scene.
  struct Mission {
    std::string Name;
    Ref<engine::core::Transform> startPos;
    Ref<engine::core::GameObject> Group;
  };
  using PauseDialogProps = mission::PauseDialogProps;
  using FinishFailedProps = mission::FinishFailedProps;
  using FinishVictoryProps = mission::FinishVictoryProps;
  struct OutHUD {
    Ref<ui::HudElement> Lives;
    Ref<ui::HudElement> SectorTime;
    Ref<ui::HudElement> Reason;
    Ref<ui::HudElement> Zones;
    Ref<ui::HudElement> Speedometer;
  };
  // A text in the four languages of the game.
  struct multiLangString {
    std::string usingName;
    std::string English;
    std::string German;
    std::string French;
    std::string Russian;

    // German, French or Russian when that text has at least two characters, else English.
    const std::string& pick(const std::string& language) const;
  };
  using SectorTimer = mission::SectorTimer;

  bool loadOverride = false;
  int32_t LoadMissionID = 0;
  std::shared_ptr<engine::scene::Prefab> CarPrefab;
  int32_t CarID = 0;
  std::vector<Mission> Missions;
  std::vector<Ref<engine::gui::ScreenTexture>> StartCounter;
  PauseDialogProps PauseDialog;
  FinishFailedProps FinishFailed;
  FinishVictoryProps FinishVictory;
  OutHUD outHUD;
  int32_t lastZone = 0;
  int32_t lastLife = 0;
  Button simLoad;
  std::vector<multiLangString> multiLangStrings;
  SectorTimer sectorTimer;
  Ref<engine::core::GameObject> Player;
  int32_t currentZoneID = 1;
  bool levelHasStarted = false;
  bool levelHasFinished = false;
  int32_t lives = 0;
  int32_t zonesToComplete = 0;
  bool failedByStuck = false;
  bool showHud = false;
  int32_t zonesTotal = 0;
  float speedometer = 0.0f;
  float startTimeOffset = 0.0f;
  int32_t determinedRank = 0;
  int32_t livesByDifficulty = 0;
  int32_t ThemeID = 0;
  std::string language;
  float BlendInOffset = 0.15f;
  float p2zDist = 1000.0f;
  float currentTime = 0.0f;
  float timeTotal = 0.0f;
  float arrowMarkerStaticHeight = 0.0f;
  Ref<engine::core::Transform> chassis;
  Ref<engine::core::Transform> arrowMarker;
  bool hudIsShown = true;
  bool determineRank = false;
  Ref<vehicle::MobileCarController> hudControl;
  Mission cTrack;
  std::vector<Ref<ZoneID>> collectZones;
  Ref<ZoneID> activeZone;
  Ref<NaviGuide> nguide;
  std::string lsa;
  // The plug-in's interstitial ad unit; the published test unit until the build sets its own.
  std::string InterstitialAdUnitId = "ca-app-pub-3940256099942544/1033173712";

  // Called with the player car once it is placed; an autopilot run takes the car over here.
  static inline std::function<void(engine::core::GameObject& car)> playerCarPlaced;

  void start() override;
  void update() override;

  // What the player car reports.
  void carCollided() override { lives -= 1; }
  void carStuck() override;
  void carSpeed(float kmh) override { speedometer = kmh; }

  void selectZone();
  void sectorTimeOffset();
  void repositionMarker();
  static void setActiveRecursive(engine::core::GameObject& go, bool state);
  void showLoadOverlay();
  engine::core::Routine dialogOverlay(bool enable, float duration, Ref<engine::gui::ScreenTexture> element);

  engine::core::Routine dialogFinishFailed(bool visible);
  engine::core::Routine dialogFinishVictory(bool visible);
  engine::core::Routine deterRank();
  void deterReason();
  engine::core::Routine Shwubble(Button button, bool flyIn, int dir);

  // What a cleared zone changes in the run: the zone counters and, by the zone's role, the
  // sector timer.
  void zoneCleared(const ZoneID& zone);
  // Writes the "zone cleared" text into the sector-time element.
  void showClearedText();
  // The text of multiLangStrings[index] in the run's language; empty when there is none.
  std::string localized(size_t index) const;
  // The rank of a won mission of this run (RankRules) from the lives left, the elapsed time,
  // the sector timer and the difficulty; stores nothing.
  int32_t computeRank(int32_t lives, float elapsed, bool sectorOk, int32_t difficulty) const;
  // The clock of this run, from timeTotal and startTimeOffset.
  MissionClock clock() const { return {timeTotal, startTimeOffset}; }

  static void registerType();

 private:
  // Start-up steps.
  void chooseMission();
  void activateTrack(size_t track);
  void setLives();
  void collectTrackZones();
  void placeCar();
  bool refuseUnplayableTrack();
  void prepareOverlays();
  void prepareSceneSound();
  engine::core::Routine countdown();

  // Frame steps.
  void runClock();
  void runSectorTimer();
  void updateHudVisibility();
  void updateLives();
  void updateZones();
  void updateMarker();
  void checkEnd();
  void handleResultChoices();
  void handlePause();

  // Leaving the scene.
  void restart(data::LevelLogState report);
  void goNext();
  void exitToMenu();
  bool hasNextMission() const;
  void storeRank(int32_t rank);
  void slideIn(const Button& button);
  void playDialogSound(const Ref<engine::audio::AudioSource>& audio);
  void hideDrivingControls(bool pause);
  void showDrivingControls();
  void spawnEffect(const char* path);
  const std::string& carName() const;
  const data::Condition* condition() const;

  DialogKeys pauseKeys_;
  DialogKeys resultKeys_;
};

}  // namespace game::mission
