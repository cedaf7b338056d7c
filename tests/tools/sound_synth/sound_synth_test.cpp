/*
 * Checks the WAV files that the build has made and the recipes behind them. The table kSounds
 * drives most of it: each listed file is decoded once into a map shared by the SoundSynthTest
 * cases, which then look at format, length, loudness, loop seams and engine rhythm. A file that
 * cannot be read becomes an empty Wav, which the length and loudness checks turn into a failure.
 * The SoundSynthGeneratorTest cases do without the map and call RecipeBook directly, writing into
 * a temporary folder.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/sound_synth/recipe_book.h"

namespace {

using tools::sound_synth::RecipeBook;

// Equal bounds ask for an exact length, as for blinker_loop at 0.8 seconds, within the millisecond
// the length test allows. Channels default to mono; only the two music loops ask for stereo.
struct Expected {
  const char* name;
  double minSeconds;
  double maxSeconds;
  bool loop;
  int channels = 1;
};

// Every sound the game asks for, with the length its use needs.
const std::vector<Expected> kSounds = {
    {"ui_tap", 0.03, 0.3, false},          {"ui_back", 0.05, 0.4, false},
    {"ui_switch", 0.05, 0.4, false},       {"star", 0.4, 1.5, false},
    {"perfect", 0.8, 2.5, false},          {"unlock", 0.6, 2.0, false},
    {"logo_jingle", 2.3, 2.7, false},      {"music_menu_loop", 16.0, 24.0, true, 2},
    {"music_mission_loop", 16.0, 24.0, true, 2}, {"victory_jingle", 1.5, 4.5, false},
    {"failure_jingle", 1.2, 3.5, false},   {"countdown_beep", 0.1, 0.5, false},
    {"countdown_go", 0.3, 1.2, false},     {"timer_start", 0.15, 0.8, false},
    {"timer_passed", 0.3, 1.2, false},     {"timer_failed", 0.3, 1.2, false},
    {"zone_cleared", 0.5, 2.0, false},     {"guide_feedback", 0.08, 0.5, false},
    {"guide_wait", 0.02, 0.2, false},      {"card_collected", 0.3, 1.5, false},
    {"card_success", 0.6, 2.0, false},     {"card_failed", 0.3, 1.5, false},
    {"life_lost", 0.3, 1.5, false},        {"engine_start", 1.3, 1.7, false},
    {"engine_stop", 1.0, 1.4, false},      {"engine_idle_loop", 1.0, 6.0, true},
    {"engine_throttle_loop", 1.0, 6.0, true}, {"transmission_whine_loop", 1.0, 6.0, true},
    {"turbo_loop", 1.0, 6.0, true},        {"skid_loop", 1.0, 6.0, true},
    {"brake_loop", 1.0, 6.0, true},        {"brake_squeal", 0.3, 1.5, false},
    {"crash_fast", 0.6, 2.5, false},       {"crash_slow", 0.3, 1.5, false},
    {"scrape_loop", 1.0, 6.0, true},       {"wind_loop", 2.0, 8.0, true},
    {"blinker_on", 0.02, 0.3, false},      {"blinker_loop", 0.8, 0.8, true},
    {"blinker_off", 0.02, 0.3, false},     {"siren_slow_loop", 2.0, 8.0, true},
    {"siren_fast_loop", 1.0, 6.0, true},   {"siren_off", 0.5, 2.0, false},
    {"npc_engine_start", 1.2, 2.5, false}, {"npc_engine_stop", 0.8, 2.0, false},
    {"npc_engine_idle_loop", 1.0, 6.0, true}, {"npc_engine_throttle_loop", 1.0, 6.0, true},
};

// A decoded file. The default state, with no channels and no samples, stands for a file that could
// not be read.
struct Wav {
  int channels = 0;
  int rate = 0;
  int format = 0;
  std::vector<float> samples;  // interleaved
  // One frame holds one sample per channel; with no channels the answer is 0 instead of a division
  // by zero.
  int frames() const { return channels ? static_cast<int>(samples.size()) / channels : 0; }
  // Not bounds-checked. In stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7.
  float at(int frame, int channel) const { return samples[static_cast<size_t>(frame) * channels + channel]; }
};

Wav readWav(const std::filesystem::path& file) {
  SF_INFO info{};
  Wav wav;
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) return wav;
  wav.channels = info.channels;
  wav.rate = info.samplerate;
  wav.format = info.format;
  wav.samples.resize(static_cast<size_t>(info.frames) * info.channels);
  // libsndfile scales 16-bit samples to floats between -1 and 1, which the level limits below
  // count on.
  sf_readf_float(sf, wav.samples.data(), info.frames);
  sf_close(sf);
  return wav;
}

double windowRms(const Wav& wav, double from, double to) {
  int a = std::clamp(static_cast<int>(from * wav.rate), 0, wav.frames());
  int b = std::clamp(static_cast<int>(to * wav.rate), a, wav.frames());
  double sum = 0.0;
  for (int f = a; f < b; ++f) sum += double(wav.at(f, 0)) * wav.at(f, 0);
  return b > a ? std::sqrt(sum / (b - a)) : 0.0;
}

// The sounds the build made into the generated content (this suite depends on that step).
class SoundSynthTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the files are decoded once and not for each
  // test.
  static void SetUpTestSuite() {
    const std::filesystem::path folder = std::filesystem::path(PARKING_GENERATED_CONTENT_DIR) / "Sounds";
    for (const Expected& e : kSounds) sounds_[e.name] = readWav(folder / (std::string(e.name) + ".wav"));
  }
  static void TearDownTestSuite() { sounds_.clear(); }
  // A name that is not in the map gets an empty Wav instead of an exception.
  static const Wav& sound(const std::string& name) { return sounds_[name]; }

  static inline std::map<std::string, Wav> sounds_;
};

TEST_F(SoundSynthTest, EverySoundIsWrittenAt44kHz16BitWithItsLength) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    const Wav& wav = sound(e.name);
    // Must come before the length is worked out: an unreadable file has rate 0. It also ends the
    // test, so the sounds after it in the table are not looked at.
    ASSERT_GT(wav.channels, 0) << "missing or unreadable";
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.channels, e.channels);
    double seconds = static_cast<double>(wav.frames()) / wav.rate;
    EXPECT_GE(seconds, e.minSeconds - 1e-3);
    EXPECT_LE(seconds, e.maxSeconds + 1e-3);
    // The recipe's own loop flag has to agree with the table.
    EXPECT_EQ(RecipeBook::find(e.name)->loop, e.loop);
  }
}

TEST_F(SoundSynthTest, EverySoundIsAudibleAndPeaksBelowMinusOneDb) {
  // -1 dB as an amplitude is 10^(-1/20), about 0.891.
  const float limit = std::pow(10.0f, -1.0f / 20.0f);
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    const Wav& wav = sound(e.name);
    float peak = 0.0f;
    double sum = 0.0;
    for (float v : wav.samples) {
      peak = std::max(peak, std::abs(v));
      // Summed in double, because a float would lose small squares over the million or so samples
      // of a music loop.
      sum += double(v) * v;
    }
    double rms = wav.samples.empty() ? 0.0 : std::sqrt(sum / wav.samples.size());
    EXPECT_LT(peak, limit);
    EXPECT_GT(peak, 0.1f);
    EXPECT_GT(rms, 0.005);
  }
}

TEST_F(SoundSynthTest, EveryLoopIsSeamless) {
  for (const Expected& e : kSounds) {
    if (!e.loop) continue;
    SCOPED_TRACE(e.name);
    const Wav& wav = sound(e.name);
    ASSERT_GT(wav.frames(), 2);
    for (int c = 0; c < wav.channels; ++c) {
      float largestStep = 0.0f;
      for (int f = 1; f < wav.frames(); ++f) {
        largestStep = std::max(largestStep, std::abs(wav.at(f, c) - wav.at(f - 1, c)));
      }
      // On repeat the last frame is followed by the first, so that jump is held against the
      // largest step between neighbours inside the sound. A bigger one would be heard as a click.
      float seam = std::abs(wav.at(0, c) - wav.at(wav.frames() - 1, c));
      EXPECT_LE(seam, largestStep) << "channel " << c;
    }
  }
}

// A loop that fades in or out has no click but still pulses on each repeat. The first and last
// quarter second must therefore each keep more than 0.4 of the level of the whole.
TEST_F(SoundSynthTest, SteadyLoopsDoNotDipAtTheSeam) {
  for (const Expected& e : kSounds) {
    if (!e.loop || std::string(e.name) == "blinker_loop") continue;
    SCOPED_TRACE(e.name);
    const Wav& wav = sound(e.name);
    double seconds = static_cast<double>(wav.frames()) / wav.rate;
    double whole = windowRms(wav, 0.0, seconds);
    EXPECT_GT(windowRms(wav, 0.0, 0.25), 0.4 * whole);
    EXPECT_GT(windowRms(wav, seconds - 0.25, seconds), 0.4 * whole);
  }
}

// At 44100 Hz, 630 samples are 70 firings a second and 588 are 75.
TEST_F(SoundSynthTest, EngineLoopsRepeatWithEachFiring) {
  // Firings are 630 samples apart in the player's engine and 588 in the traffic's.
  for (auto [name, period] : std::vector<std::pair<std::string, int>>{{"engine_idle_loop", 630},
                                                                       {"engine_throttle_loop", 630},
                                                                       {"npc_engine_idle_loop", 588},
                                                                       {"npc_engine_throttle_loop", 588}}) {
    SCOPED_TRACE(name);
    const Wav& wav = sound(name);
    // Similarity of the sound to itself shifted by `lag`, relative to its own energy: close to 1
    // when it repeats at that distance, around 0 when the two are unrelated.
    auto correlation = [&](int lag) {
      double xy = 0.0, xx = 0.0;
      for (int f = 0; f + lag < wav.frames(); ++f) {
        xy += double(wav.at(f, 0)) * wav.at(f + lag, 0);
        xx += double(wav.at(f, 0)) * wav.at(f, 0);
      }
      return xy / xx;
    };
    EXPECT_GT(correlation(period), 0.6);
    // At half the period (315 or 294 samples) the match must be weaker; otherwise the sound would
    // repeat twice as fast, or be too smooth to show single firings.
    EXPECT_LT(correlation(period / 2), correlation(period));
  }
}

TEST_F(SoundSynthTest, TheLogoJingleSwellsAndFades) {
  const Wav& wav = sound("logo_jingle");
  double body = windowRms(wav, 0.3, 1.1);
  // The shortest length allowed is 2.3 seconds, so this window holds at least 0.1 seconds even
  // after windowRms cuts it.
  EXPECT_GT(body, 2.0 * windowRms(wav, 2.2, 2.5));
  EXPECT_GT(body, 1.5 * windowRms(wav, 0.0, 0.1));
}

// The generator itself, on a few short sounds.
TEST(SoundSynthGeneratorTest, RecipesMakeTheSameSoundEveryTime) {
  for (const char* name : {"card_collected", "engine_idle_loop", "crash_slow"}) {
    SCOPED_TRACE(name);
    const auto* recipe = RecipeBook::find(name);
    ASSERT_NE(recipe, nullptr);
    // Compared sample for sample, so any noise in a recipe has to come out the same on each call.
    EXPECT_EQ(RecipeBook::make(*recipe).data(), RecipeBook::make(*recipe).data());
  }
}

TEST(SoundSynthGeneratorTest, WritesTheNamedSoundsAndReportsUnknownNames) {
  parking::testing::TempFolder folder;
  auto failed = RecipeBook::writeAll(folder / "Sounds", {"ui_tap", "blinker_loop", "no_such_sound"}, 2);
  // An unknown name is returned and does not stop the others from being written.
  EXPECT_EQ(failed, std::vector<std::string>{"no_such_sound"});
  // Exactly two entries: nothing was made for the unknown name and no other file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Sounds"), {}), 2);
  Wav tap = readWav(folder / "Sounds" / "ui_tap.wav");
  std::vector<float> made = RecipeBook::make(*RecipeBook::find("ui_tap")).data();
  ASSERT_EQ(tap.samples.size(), made.size());
  // Every 97th sample is enough; the tolerance of two 16-bit steps, about 0.00006, covers the
  // rounding.
  for (size_t i = 0; i < made.size(); i += 97) EXPECT_NEAR(tap.samples[i], made[i], 2.0 / 32767);
}

}  // namespace
