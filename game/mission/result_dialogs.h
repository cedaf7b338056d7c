#pragma once
// The dialogs that end a mission, failed or won: their parts in the scene, the reasons they
// list, the sounds that stay on while they show, and the choices they offer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::gui {
class ScreenTexture;
}
namespace game::ui {
class MenuTextButton;
}

namespace game::mission {

class RankControl;

struct FinishFailedProps {
  engine::core::Ref<ui::MenuTextButton> Head;
  engine::core::Ref<ui::MenuTextButton> Restart;
  engine::core::Ref<ui::MenuTextButton> Exit;
  engine::core::Ref<engine::gui::ScreenTexture> Overlay;
  engine::core::Ref<engine::audio::AudioSource> Audio;
  bool active = false;
};

struct FinishVictoryProps {
  engine::core::Ref<ui::MenuTextButton> Head;
  engine::core::Ref<ui::MenuTextButton> Restart;
  engine::core::Ref<ui::MenuTextButton> Exit;
  engine::core::Ref<ui::MenuTextButton> Next;
  engine::core::Ref<RankControl> rankControl;
  engine::core::Ref<engine::gui::ScreenTexture> Overlay;
  engine::core::Ref<engine::audio::AudioSource> Audio;
  bool active = false;
};

class ResultDialogs {
 public:
  enum class Choice { None, Restart, Exit, Next };
  // What the reasons of an ended run depend on.
  struct Outcome {
    bool failedShown = false;
    bool victoryShown = false;
    int32_t lives = 0;
    int32_t livesGiven = 0;
    bool stuck = false;
    bool goldMissed = false;  // counts from the normal difficulty up
    bool sectorFailed = false;
  };

  // The indexes of the level run's texts that explain the result, in the order shown:
  // 3 no lives left, 6 car stuck, 5 gold time missed, 4 lives lost, 2 sector time ran out.
  static std::vector<size_t> reasonTexts(const Outcome& outcome);
  // The reason an autopilot run reports for a failed mission: "stuck", "lives" or "time".
  static const char* failureReason(bool stuck, int32_t lives);
  // The names of the objects whose sounds keep playing with the dialog: its own and the rank's.
  static std::vector<std::string> keptSounds(const FinishFailedProps& dialog);
  static std::vector<std::string> keptSounds(const FinishVictoryProps& dialog);
  // Mutes and stops every sound but those on objects named in `keptNames`.
  static void silenceAllBut(const std::vector<std::string>& keptNames);

  static Choice choice(const FinishFailedProps& dialog);
  // The next mission is offered only when there is one.
  static Choice choice(const FinishVictoryProps& dialog, bool hasNext);
};

}  // namespace game::mission
