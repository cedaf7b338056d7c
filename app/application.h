#pragma once
// Makes the runtime for one run of the game (backends, content, store) and boots the game, picks the
// first scene and runs the frame loop until the game quits or the run's frame budget is spent.
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/desktop_consent_service.h"
#include "app/frame_rate_readout.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/runtime/runtime.h"

namespace parking::app {

class Application {
 public:
  explicit Application(Options options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The process exit status: 0 success, 1 an error, 2 a usage error.
  int run();

 private:
  bool setUp();
  void applyLaunchSteps();
  void applySelection();
  bool chooseFirstScene(std::string& name);
  int loop();
  void finishReports();
  int reportOutcome() const;

  // Longer than the mission clock (1200 s) and its closing dialogs.
  static constexpr float kAutopilotSeconds = 1260.0f;
  // The scene every player's launch starts in: the studio logo, then the privacy dialog or the menu.
  static constexpr const char* kStartScene = "startup";
  // Frames a screenshot of an autopilot run goes on after the result, for its dialog to show.
  static constexpr long kResultDialogFrames = 120;

  Options options_;
  // The run's store, shared with the runtime: the last commit, which waits for the write lock,
  // is the app's.
  std::shared_ptr<engine::platform::SqlitePreferenceStore> store_;
  // The frame-rate read-out (--fps), one of the world's systems while the runtime lives.
  std::unique_ptr<FrameRateReadout> frameRate_;
  // The stand-in consent service, which outlives the runtime that calls it.
  std::unique_ptr<DesktopConsentService> consent_;
  std::unique_ptr<engine::runtime::Runtime> runtime_;
};

}  // namespace parking::app
