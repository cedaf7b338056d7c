/*
 * Mixes sources through OpenAL without a sound card and measures the samples of the last frame.
 * The tests start a source, step a few frames so that its state reaches OpenAL, then compare the
 * loudness or pitch of the mix with what the source was set to. Most comparisons are against an
 * earlier measurement in the same test, since the absolute level depends on OpenAL's own mixing.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/openal_backend.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace engine::audio;
using engine::core::GameObject;
using engine::core::Vector3;
using parking::testing::AudioFixture;
using parking::testing::rms;
using parking::testing::sineClip;
using parking::testing::TempFolder;

constexpr float kFrame = 1.0f / 60.0f;

// Sources played through OpenAL's loopback device: what is mixed must follow the sources.
class OpenAlLoopbackTest : public AudioFixture {
 protected:
  AudioOutput output() override { return AudioOutput::Loopback; }
  // The base SetUp must come first, as it fills system_. The cast gives null when the system
  // opened another backend, and the suite is then skipped.
  void SetUp() override {
    AudioFixture::SetUp();
    openAl_ = dynamic_cast<OpenAlBackend*>(&system_->backend());
    if (!openAl_) GTEST_SKIP() << "no OpenAL loopback device";
    GameObject::create("cam")->addComponent<AudioListener>();
  }
  const std::vector<float>& mix() const { return openAl_->lastMix(); }
  // The mix is interleaved stereo: starting at the channel's first value and moving by two stays
  // within it, and the count shrinks by the offset so the end is not passed.
  float channelRms(int channel) const { return rms(mix().data() + channel, mix().size() - channel, 2); }
  // Sign changes of the left channel per second of the last frame.
  float crossingsPerSecond() const {
    int crossings = 0;
    for (size_t i = 2; i < mix().size(); i += 2) crossings += (mix()[i - 2] < 0.0f) != (mix()[i] < 0.0f);
    // A frame of 735 samples at 44100 Hz lasts 1/60 s, so each crossing counts as 60 per second. A
    // 1000 Hz sine crosses zero about 33 times in it, close to 2000 per second; the tolerance of
    // 150 allows about two crossings.
    return crossings / (static_cast<float>(mix().size() / 2) / openAl_->frequency());
  }

  OpenAlBackend* openAl_ = nullptr;
};

TEST_F(OpenAlLoopbackTest, MixFollowsVolumeAndMasterVolume) {
  AudioSource* source = makeSource(sineClip(1000.0f, 1.0f), true);
  source->play();
  step(4, kFrame);
  EXPECT_EQ(mix().size(), 735u * 2);
  float full = channelRms(0);
  EXPECT_GT(full, 0.3f);
  EXPECT_NEAR(channelRms(1), full, 1e-3f);  // 2D: centred

  source->volume = 0.5f;
  step(4, kFrame);
  EXPECT_NEAR(channelRms(0) / full, 0.5f, 0.02f);

  AudioListener::setVolume(0.0f);
  step(4, kFrame);
  EXPECT_LT(channelRms(0), 1e-4f);
}

// Plays the same sound first from memory and then from a file, so the first run gives the level
// expected of the second.
TEST_F(OpenAlLoopbackTest, AClipFromAFileIsMixedAndLetsGoOfItsSamplesOnceOpenAlHoldsThem) {
  TempFolder folder;
  auto made = sineClip(1000.0f, 0.5f, 44100, 0.8f);
  SF_INFO info{};
  info.channels = 1;
  info.samplerate = 44100;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open((folder / "tone.wav").c_str(), SFM_WRITE, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  sf_writef_short(sf, made->data().data(), made->samples());
  sf_close(sf);
  auto read = AudioClip::loadFile(folder / "tone.wav");
  ASSERT_TRUE(read) << read.error();
  std::shared_ptr<AudioClip> clip = read.value();

  AudioSource* reference = makeSource(made, true);
  reference->play();
  step(4, kFrame);
  const float expected = channelRms(0);
  ASSERT_GT(expected, 0.2f);
  // Without this both sources would sound together and the level would not be comparable.
  reference->stop();

  AudioSource* source = makeSource(clip, true);
  source->play();
  step(4, kFrame);
  EXPECT_NEAR(channelRms(0), expected, 0.02f) << "the file's samples reached OpenAL";
  EXPECT_FALSE(clip->holdsSamples()) << "OpenAL keeps the only copy";
  // Past the clip's end the loop goes on from OpenAL's copy.
  step(40, kFrame);
  EXPECT_NEAR(channelRms(0), expected, 0.02f);
  EXPECT_EQ(clip->data(), made->data()) << "asked for later, the samples come again from the file";
}

// Doubling the pitch while the source plays doubles the crossings, from about 2000 to about 4000
// per second.
TEST_F(OpenAlLoopbackTest, PitchChangesTheMixedFrequency) {
  AudioSource* source = makeSource(sineClip(1000.0f, 2.0f), true);
  source->play();
  step(3, kFrame);
  EXPECT_NEAR(crossingsPerSecond(), 2000.0f, 150.0f);
  source->pitch = 2.0f;
  step(3, kFrame);
  EXPECT_NEAR(crossingsPerSecond(), 4000.0f, 150.0f);
}

// Takes one source through each way of falling silent. After every silence but the last it is
// started again and must be heard, so a mix that had simply gone dead would not pass.
TEST_F(OpenAlLoopbackTest, PausedStoppedEndedAndDestroyedSourcesFallSilent) {
  AudioSource* source = makeSource(sineClip(1000.0f, 0.3f));
  source->play();
  step(3, kFrame);
  EXPECT_GT(channelRms(0), 0.3f);
  source->pause();
  step(2, kFrame);
  EXPECT_LT(channelRms(0), 1e-4f);
  source->unPause();
  step(2, kFrame);
  EXPECT_GT(channelRms(0), 0.3f);
  // Half a second is more than what is left of the 0.3 s clip, and the source does not loop yet.
  step(30, kFrame);  // the clip has ended
  EXPECT_FALSE(source->isPlaying());
  EXPECT_LT(channelRms(0), 1e-4f);

  source->loop = true;
  source->play();
  step(3, kFrame);
  EXPECT_GT(channelRms(0), 0.3f);
  // The source is looping here, so silence can come just from its destruction and not from the
  // clip's end.
  engine::core::destroy(&source->gameObject());
  step(2, kFrame);
  EXPECT_LT(channelRms(0), 1e-4f);
}

TEST_F(OpenAlLoopbackTest, ApplicationPauseSilencesAndResumes) {
  AudioSource* source = makeSource(sineClip(1000.0f, 2.0f), true);
  source->play();
  step(3, kFrame);
  world().applicationPause(true);
  step(2, kFrame);
  EXPECT_LT(channelRms(0), 1e-4f);
  world().applicationPause(false);
  step(3, kFrame);
  EXPECT_GT(channelRms(0), 0.3f);
}

// A spatial blend of 1 makes the source fully 3D. At the minimum distance of 1 it has its full
// level; at distance 4 the level is 1 / 4 of that.
TEST_F(OpenAlLoopbackTest, ThreeDSourcesFallWithDistanceAndComeFromTheirSide) {
  AudioSource* source = makeSource(sineClip(1000.0f, 2.0f), true);
  source->spatialBlend = 1.0f;
  source->minDistance = 1.0f;
  source->transform().setPosition(Vector3{0.0f, 0.0f, 1.0f});
  source->play();
  step(4, kFrame);
  float near = channelRms(0);
  EXPECT_GT(near, 0.2f);
  EXPECT_NEAR(channelRms(1), near, 0.02f * near);  // straight ahead

  source->transform().setPosition(Vector3{0.0f, 0.0f, 4.0f});
  step(4, kFrame);
  EXPECT_NEAR(channelRms(0) / near, 0.25f, 0.02f);

  // The distance is still 4, so the difference between the channels comes from the direction
  // alone.
  source->transform().setPosition(Vector3{4.0f, 0.0f, 0.0f});  // to the right
  step(4, kFrame);
  EXPECT_GT(channelRms(1), 2.0f * channelRms(0));
}

}  // namespace
