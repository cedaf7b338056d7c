/*
 * Steps a world by fixed frame times and checks where each audio source stands in its clip and
 * what samples it reports. Playback is followed on the null backend, so positions come from the
 * stepped time and not from a sound card. The first tests cover the position under pitch, looping,
 * pausing and seeking; later ones cover the reported output, activation and the application pause.
 * Settings are made on the source before play() and take effect over the following steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/audio/audio_test_support.h"

namespace {

using namespace engine::audio;
using engine::core::GameObject;
using engine::core::Time;
using parking::testing::AudioFixture;
using parking::testing::sineClip;

// At the clips' default rate of 44100 Hz one such frame plays 735 samples at pitch 1.
constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public AudioFixture {};

// Thirty frames are 0.5 s, so pitch 2 reaches 1.0 s and pitch 0.5 reaches 0.25 s. A time scale of
// 0 changes nothing, as sound follows real time. Pitch 0 and a negative pitch both stay at the
// start and still count as playing.
TEST_F(AudioSourceTest, PositionAdvancesByRealTimeTimesPitch) {
  struct Case {
    float pitch;
    float timeScale;
    float expected;  // after 30 frames of 1/60 s
  };
  for (Case c : std::vector<Case>{{1.0f, 1.0f, 0.5f}, {2.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.25f},
                                  {1.0f, 0.0f, 0.5f}, {0.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " time scale " << c.timeScale);
    // Three seconds is longer than the furthest case gets, so no source ends during the steps.
    AudioSource* source = makeSource(sineClip(440.0f, 3.0f));
    source->pitch = c.pitch;
    Time::setTimeScale(c.timeScale);
    source->play();
    step(30, kFrame);
    EXPECT_NEAR(source->time(), c.expected, 1e-4);
    EXPECT_TRUE(source->isPlaying());
    engine::core::destroy(&source->gameObject());
  }
}

// The clip lasts 0.25 s, between the two checks at 0.2 s and 0.267 s. Once ended, the source is
// back at 0 and further steps must not move it.
TEST_F(AudioSourceTest, ANonLoopingClipEndsAndRewinds) {
  AudioSource* source = makeSource(sineClip(440.0f, 0.25f));
  source->play();
  step(12, kFrame);  // 0.2 s
  EXPECT_TRUE(source->isPlaying());
  step(4, kFrame);  // 0.267 s
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  step(10, kFrame);
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingClipWraps) {
  AudioSource* source = makeSource(sineClip(440.0f, 0.25f), true);
  source->pitch = 2.0f;
  source->play();
  step(12, kFrame);  // 0.4 s of clip time at pitch 2: 0.15 s past the second start
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.15f, 1e-4);
}

// The 30 frames spent in pause add nothing: 0.1 s before and 0.1 s after it give 0.2 s.
TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  AudioSource* source = makeSource(sineClip(440.0f, 2.0f));
  source->play();
  step(6, kFrame);
  source->pause();
  EXPECT_FALSE(source->isPlaying());
  step(30, kFrame);
  EXPECT_NEAR(source->time(), 0.1f, 1e-4);
  source->unPause();
  EXPECT_TRUE(source->isPlaying());
  step(6, kFrame);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4);
  source->unPause();  // not paused: nothing changes
  EXPECT_NEAR(source->time(), 0.2f, 1e-4);
}

// A stopped source starts from the time set on it, so 1.5 s plus six frames is 1.6 s. Calling
// play() while it plays goes back to 0 instead.
TEST_F(AudioSourceTest, PlayStartsAtTimeAndRestartsAPlayingSource) {
  AudioSource* source = makeSource(sineClip(440.0f, 2.0f));
  source->setTime(1.5f);
  source->play();
  step(6, kFrame);
  EXPECT_NEAR(source->time(), 1.6f, 1e-4);
  source->play();
  EXPECT_EQ(source->time(), 0.0f);
  step(6, kFrame);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->setTime(5.0f);  // past the end: the last sample
  // The position is clamped to the last sample, 88199 / 44100 s, so it lies within the tolerance
  // of 2.0 and still below it.
  EXPECT_NEAR(source->time(), 2.0f, 1e-4);
  EXPECT_LT(source->time(), 2.0f);
}

// Without a clip there is no range to seek in, so setTime() leaves the position at 0.
TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
  AudioSource* source = makeSource(nullptr);
  source->play();
  EXPECT_FALSE(source->isPlaying());
  source->setTime(1.0f);
  EXPECT_EQ(source->time(), 0.0f);
}

// A full-scale sine has an RMS of 1 / sqrt(2), about 0.7071. The source volume and the master
// volume each scale it, so half of either gives 0.3536.
TEST_F(AudioSourceTest, OutputRmsFollowsVolumeMuteAndMasterVolume) {
  struct Case {
    const char* name;
    float volume;
    bool mute;
    float master;
    float expected;
  };
  for (Case c : std::vector<Case>{{"full", 1.0f, false, 1.0f, 0.7071f},
                                  {"half volume", 0.5f, false, 1.0f, 0.3536f},
                                  {"half master", 1.0f, false, 0.5f, 0.3536f},
                                  {"master off", 0.5f, false, 0.0f, 0.0f},
                                  {"muted", 1.0f, true, 1.0f, 0.0f}}) {
    SCOPED_TRACE(c.name);
    AudioSource* source = makeSource(sineClip(1000.0f, 1.0f), true);
    source->volume = c.volume;
    source->mute = c.mute;
    AudioListener::setVolume(c.master);
    source->play();
    step(6, kFrame);
    EXPECT_NEAR(outputRms(*source), c.expected, 0.005f);
    engine::core::destroy(&source->gameObject());
  }
}

TEST_F(AudioSourceTest, OutputIsSilentWhenNotPlayingAndOnlyHoldsWhatWasPlayed) {
  AudioSource* source = makeSource(sineClip(1000.0f, 1.0f));
  EXPECT_EQ(outputRms(*source), 0.0f);
  source->play();
  step(1, kFrame);  // 735 samples played
  // Filled with ones so that the silence checked below must have been written by getOutputData()
  // and not left over.
  std::vector<float> out(1024, 1.0f);
  source->getOutputData(out.data(), 1024, 0);
  // Of the 1024 samples asked for, 735 have been played. They stand at the end of the buffer, and
  // the 289 before them are silent.
  EXPECT_EQ(parking::testing::rms(out.data(), 1024 - 735), 0.0f);
  EXPECT_NEAR(parking::testing::rms(out.data() + (1024 - 735), 735), 0.7071f, 0.01f);
  EXPECT_EQ(outputRms(*source, 64, 1), 0.0f);  // a mono clip has no second channel
  source->pause();
  EXPECT_EQ(outputRms(*source), 0.0f);
}

TEST_F(AudioSourceTest, OutputIsTheClipUpToThePosition) {
  std::vector<float> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
  AudioSource* source = makeSource(AudioClip::create("ramp", std::move(ramp), 1, 1000));
  source->volume = 0.5f;
  source->play();
  // Moves 0.1 s at 1000 Hz, to sample 100. The four samples before it are 96 to 99, which at half
  // volume read 0.048 to 0.0495.
  step(1, 0.1f);
  float out[4];
  source->getOutputData(out, 4, 0);
  // Clips hold 16-bit samples: within one step of them (neighbouring ramp samples are 30 apart).
  const float step16 = 0.5f / 32767.0f;
  EXPECT_NEAR(out[0], 0.096f * 0.5f, step16);
  EXPECT_NEAR(out[3], 0.099f * 0.5f, step16);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
  GameObject* go = GameObject::create("speaker");
  // Inactive while it is set up, so the clip is in place when activation triggers the play on
  // awake; without a clip nothing would play.
  go->setActive(false);
  auto* source = go->addComponent<AudioSource>();
  source->clip = sineClip(440.0f, 2.0f);
  go->setActive(true);
  EXPECT_TRUE(source->isPlaying());
  step(6, kFrame);
  // Deactivating stops and rewinds, unlike pause(), which holds the position.
  go->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);

  source->playOnAwake = false;
  go->setActive(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ApplicationPauseHoldsEverySource) {
  GameObject::create("cam")->addComponent<AudioListener>();
  AudioSource* source = makeSource(sineClip(440.0f, 2.0f));
  source->play();
  step(6, kFrame);
  world().applicationPause(true);
  EXPECT_TRUE(system_->paused());
  // Half a second passes while the application is paused, yet the source stays at 0.1 s and goes
  // on from there.
  step(30, kFrame);
  EXPECT_NEAR(source->time(), 0.1f, 1e-4);
  world().applicationPause(false);
  step(6, kFrame);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4);
}

}  // namespace
