/*
 * Ties sound names to the functions that render them and writes the chosen ones as WAV files. A
 * table holds name, loop flag, peak level and function; make() renders an entry and sets its peak,
 * and writeAll() shares the chosen entries out among threads. The threads read the table without
 * locking, since it does not change once built. They share just a counter and the list of
 * failures.
 */
#include "tools/sound_synth/recipe_book.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "tools/sound_synth/recipes.h"
#include "tools/sound_synth/wav_file.h"

namespace tools::sound_synth {

// Built on the first call and kept until the program ends, so pointers to its entries, as find()
// and writeAll() use, stay valid.
const std::vector<Recipe>& RecipeBook::all() {
  static const std::vector<Recipe> recipes = {
      {"ui_tap", false, -4.0f, uiTap},
      {"ui_back", false, -4.0f, uiBack},
      {"ui_switch", false, -4.0f, uiSwitch},
      {"star", false, -3.0f, star},
      {"perfect", false, -2.0f, perfect},
      {"unlock", false, -2.0f, unlock},
      {"logo_jingle", false, -1.5f, logoJingle},
      {"music_menu_loop", true, -2.0f, musicMenuLoop},
      {"music_mission_loop", true, -2.0f, musicMissionLoop},
      {"victory_jingle", false, -1.5f, victoryJingle},
      {"failure_jingle", false, -2.0f, failureJingle},
      {"countdown_beep", false, -4.0f, countdownBeep},
      {"countdown_go", false, -3.0f, countdownGo},
      {"timer_start", false, -4.0f, timerStart},
      {"timer_passed", false, -3.0f, timerPassed},
      {"timer_failed", false, -3.0f, timerFailed},
      {"zone_cleared", false, -3.0f, zoneCleared},
      {"guide_feedback", false, -6.0f, guideFeedback},
      {"guide_wait", false, -12.0f, guideWait},
      {"card_collected", false, -3.0f, cardCollected},
      {"card_success", false, -2.0f, cardSuccess},
      {"card_failed", false, -3.0f, cardFailed},
      {"life_lost", false, -2.0f, lifeLost},
      {"engine_start", false, -1.5f, engineStart},
      {"engine_stop", false, -2.0f, engineStop},
      {"engine_idle_loop", true, -1.5f, engineIdleLoop},
      {"engine_throttle_loop", true, -1.5f, engineThrottleLoop},
      {"transmission_whine_loop", true, -6.0f, transmissionWhineLoop},
      {"turbo_loop", true, -8.0f, turboLoop},
      {"skid_loop", true, -3.0f, skidLoop},
      {"brake_loop", true, -4.0f, brakeLoop},
      {"brake_squeal", false, -6.0f, brakeSqueal},
      {"crash_fast", false, -1.2f, crashFast},
      {"crash_slow", false, -2.0f, crashSlow},
      {"scrape_loop", true, -3.0f, scrapeLoop},
      {"wind_loop", true, -3.0f, windLoop},
      {"blinker_on", false, -6.0f, blinkerOn},
      {"blinker_loop", true, -6.0f, blinkerLoop},
      {"blinker_off", false, -6.0f, blinkerOff},
      {"siren_slow_loop", true, -2.0f, sirenSlowLoop},
      {"siren_fast_loop", true, -2.0f, sirenFastLoop},
      {"siren_off", false, -3.0f, sirenOff},
      {"npc_engine_start", false, -2.0f, npcEngineStart},
      {"npc_engine_stop", false, -2.0f, npcEngineStop},
      {"npc_engine_idle_loop", true, -2.0f, npcEngineIdleLoop},
      {"npc_engine_throttle_loop", true, -2.0f, npcEngineThrottleLoop},
  };
  return recipes;
}

const Recipe* RecipeBook::find(std::string_view name) {
  for (const Recipe& r : all()) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

// Normalising last means the table alone sets the peak, whatever level the recipe's own mix came
// out at.
Sound RecipeBook::make(const Recipe& recipe) {
  Sound sound = recipe.make();
  sound.normalize(recipe.peakDb);
  return sound;
}

// Returns the names that could not be made; an empty `names` means the whole table. One failure
// does not stop the others.
std::vector<std::string> RecipeBook::writeAll(const std::filesystem::path& folder,
                                              const std::vector<std::string>& names, int threads) {
  std::vector<const Recipe*> chosen;
  std::vector<std::string> failed;
  for (const Recipe& r : all()) {
    // Going through the table and not through `names` means a name given twice is still made once,
    // so two threads never write the same file.
    if (names.empty() || std::find(names.begin(), names.end(), r.name) != names.end()) chosen.push_back(&r);
  }
  for (const std::string& n : names) {
    if (!find(n)) failed.push_back(n);
  }
  std::error_code ec;
  // The error is not examined here: without a usable folder the writes fail, and the sounds are
  // reported by name.
  std::filesystem::create_directories(folder, ec);
  std::atomic<size_t> next{0};
  std::mutex mutex;
  auto work = [&] {
    // The atomic increment hands each index to one thread. Sounds differ in length, so taking the
    // next free one keeps threads busier than fixed shares would.
    for (size_t i = next++; i < chosen.size(); i = next++) {
      const Recipe& r = *chosen[i];
      if (WavFile::write(folder / (r.name + ".wav"), make(r))) continue;
      // Rendering and writing run outside the lock; it guards just the shared list, whose order
      // after the unknown names depends on which thread finishes first.
      std::lock_guard lock(mutex);
      failed.push_back(r.name);
    }
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too: 4 threads means three here plus this one,
  // and 0 or less means this one alone.
  for (int t = 1; t < std::max(threads, 1); ++t) pool.emplace_back(work);
  work();
  // The workers use this function's local variables by reference, so they must have ended before
  // it returns.
  for (std::thread& t : pool) t.join();
  return failed;
}

}  // namespace tools::sound_synth
