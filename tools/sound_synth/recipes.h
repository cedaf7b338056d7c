#pragma once
// The recipes: one function for each sound of the game, each making it from nothing with fixed
// seeds. RecipeBook names them and says which are loops and how loud each may peak.
#include "tools/sound_synth/sound.h"

namespace tools::sound_synth {

// Menus, results and the mission's signals.
Sound uiTap();
Sound uiBack();
Sound uiSwitch();
Sound star();
Sound perfect();
Sound unlock();
Sound countdownBeep();
Sound countdownGo();
Sound timerStart();
Sound timerPassed();
Sound timerFailed();
Sound zoneCleared();
Sound guideFeedback();
Sound guideWait();
Sound cardCollected();
Sound cardSuccess();
Sound cardFailed();
Sound lifeLost();

// Jingles.
Sound logoJingle();
Sound victoryJingle();
Sound failureJingle();

// Music loops.
Sound musicMenuLoop();
Sound musicMissionLoop();

// The player's car.
Sound engineStart();
Sound engineStop();
Sound engineIdleLoop();
Sound engineThrottleLoop();
Sound transmissionWhineLoop();
Sound turboLoop();
Sound skidLoop();
Sound brakeLoop();
Sound brakeSqueal();
Sound crashFast();
Sound crashSlow();
Sound scrapeLoop();
Sound windLoop();
Sound blinkerOn();
Sound blinkerLoop();
Sound blinkerOff();

// Traffic and police.
Sound sirenSlowLoop();
Sound sirenFastLoop();
Sound sirenOff();
Sound npcEngineStart();
Sound npcEngineStop();
Sound npcEngineIdleLoop();
Sound npcEngineThrottleLoop();

}  // namespace tools::sound_synth
