/*
 * Writes small sound files with libsndfile into a temporary folder, loads them as clips and
 * compares the result with the signal they were made from. The tests cover WAV and Ogg Vorbis,
 * samples that are read late and released again, unreadable files, clips built in code and lookup
 * through Resources. The fixture makes the temporary folder the content root, so a file written
 * there is also found by its resource path.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::audio::AudioClip;
using engine::scene::Resources;
using parking::testing::TempFolder;

// Interleaved frames: channel c of frame f is a sine of 300 * (c + 1) Hz at amplitude 0.5.
std::vector<float> testSignal(int frames, int channels, int rate) {
  // Sized in values, not frames: 22050 stereo frames give 44100 floats, and frame 100 of channel 1
  // lies at index 201.
  std::vector<float> data(static_cast<size_t>(frames) * channels);
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      data[static_cast<size_t>(f) * channels + c] =
          0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 300.0 * (c + 1) * f / rate));
    }
  }
  return data;
}

// Replaces a file of the same name, which a test below uses to shorten a clip behind its back. A
// failed ASSERT returns from this helper alone, so the calling test goes on and fails at its own
// load check.
void writeFile(const std::filesystem::path& file, int format, const std::vector<float>& data, int channels,
               int rate) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  // The count is in frames, so the number of values is divided by the channels.
  sf_writef_float(sf, data.data(), static_cast<sf_count_t>(data.size() / channels));
  sf_close(sf);
}

class AudioClipTest : public parking::testing::WorldFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override { options.contentRoots = {folder_.path()}; }
  TempFolder folder_;
};

TEST_F(AudioClipTest, LoadsA16BitStereoWav) {
  auto data = testSignal(22050, 2, 22050);
  writeFile(folder_ / "stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, data, 2, 22050);
  auto read = AudioClip::loadFile(folder_ / "stereo.wav");
  ASSERT_TRUE(read) << read.error();
  const auto& clip = read.value();
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 22050);
  // 22050 frames at 22050 Hz last one second; the channel count must not enter into it.
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  ASSERT_EQ(clip->data().size(), data.size());
  for (int f : {1, 100, 12345}) {
    // Allows one step of a 16-bit sample, the most that rounding to PCM should cost.
    EXPECT_NEAR(clip->sample(f, 0), data[f * 2], 1.0 / 32768);
    EXPECT_NEAR(clip->sample(f, 1), data[f * 2 + 1], 1.0 / 32768);
  }
}

TEST_F(AudioClipTest, AClipFromAFileReadsItsSamplesWhenFirstAskedForAndAgainAfterLettingGo) {
  auto data = testSignal(8000, 2, 16000);
  writeFile(folder_ / "later.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, data, 2, 16000);
  auto read = AudioClip::loadFile(folder_ / "later.wav");
  ASSERT_TRUE(read) << read.error();
  const auto& clip = read.value();
  EXPECT_FALSE(clip->holdsSamples()) << "the length comes from the header alone";
  EXPECT_EQ(clip->samples(), 8000);
  EXPECT_NEAR(clip->sample(321, 1), data[321 * 2 + 1], 1.0 / 32768);
  EXPECT_TRUE(clip->holdsSamples());
  // Takes a copy, because data() returns the clip's own samples and the release below lets go of
  // them.
  const std::vector<int16_t> first = clip->data();

  clip->releaseSamples();
  EXPECT_FALSE(clip->holdsSamples());
  EXPECT_EQ(clip->data(), first) << "read again from its file";

  // A file cut short since it was opened plays silence past its new end, at the same length.
  clip->releaseSamples();
  // The clip still counts 8000 frames while the file now has 100. The buffer must keep its 16000
  // values.
  writeFile(folder_ / "later.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, testSignal(100, 2, 16000), 2, 16000);
  ASSERT_EQ(clip->data().size(), first.size());
  // Frame 50 lies within the 100 frames left, and the same signal was written again, so the value
  // is equal; frame 5000 lies past them and reads as zero.
  EXPECT_EQ(clip->data()[50 * 2], first[50 * 2]);
  EXPECT_EQ(clip->sample(5000, 0), 0.0f);

  // Samples made in code have nowhere to come back from: they stay.
  auto made = AudioClip::create("made", std::vector<float>(8, 0.5f), 1, 8000);
  made->releaseSamples();
  EXPECT_TRUE(made->holdsSamples());
  EXPECT_NEAR(made->sample(3, 0), 0.5f, 1e-4f);
}

TEST_F(AudioClipTest, LoadsAMonoOggVorbis) {
  auto data = testSignal(44100, 1, 44100);
  writeFile(folder_ / "mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, data, 1, 44100);
  auto read = AudioClip::loadFile(folder_ / "mono.ogg");
  ASSERT_TRUE(read) << read.error();
  const auto& clip = read.value();
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->samples(), 44100);
  // Lossy, but the loudness survives.
  std::vector<float> samples;
  for (int f = 0; f < clip->samples(); ++f) samples.push_back(clip->sample(f, 0));
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. Single samples are not
  // compared, since Vorbis does not keep them exactly.
  EXPECT_NEAR(parking::testing::rms(samples.data(), samples.size()), 0.5f / std::sqrt(2.0f), 0.01f);
}

// Covers a file that exists but holds no sound and one that does not exist. Both give an error
// value instead of a clip.
TEST_F(AudioClipTest, AnUnreadableFileGivesNoClipAndTheReason) {
  std::ofstream(folder_ / "broken.wav") << "not a sound";
  for (const char* name : {"broken.wav", "missing.ogg"}) {
    auto read = AudioClip::loadFile(folder_ / name);
    ASSERT_FALSE(read) << name;
    // rfind with position 0 tests for a prefix, so the reason that follows the path may be worded
    // freely.
    EXPECT_EQ(read.error().rfind("[AudioClip]: cannot read " + (folder_ / name).string(), 0), 0u) << read.error();
  }
}

// Seven values in two channels make three whole frames; the seventh value is dropped, leaving six
// values and a length of 3 / 8000 s.
TEST_F(AudioClipTest, AClipMadeInCodeDropsAPartialFrame) {
  auto clip = AudioClip::create("made", std::vector<float>(7, 0.25f), 2, 8000);
  EXPECT_EQ(clip->name(), "made");
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_EQ(clip->data().size(), 6u);
  EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000.0f);
}

// Paths are given without an extension and relative to the content root. The clip takes that path
// as its name, and a path with no file behind it gives null.
TEST_F(AudioClipTest, ResourcesFindClipsByPathInWavAndOgg) {
  std::filesystem::create_directories(folder_ / "Sounds");
  writeFile(folder_ / "Sounds" / "x.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, testSignal(4410, 1, 44100), 1, 44100);
  writeFile(folder_ / "Sounds" / "y.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, testSignal(8820, 1, 44100), 1,
            44100);

  auto x = Resources::load<AudioClip>("Sounds/x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->name(), "Sounds/x");
  EXPECT_EQ(x->samples(), 4410);
  EXPECT_EQ(Resources::load<AudioClip>("Sounds/x"), x);  // cached
  auto y = Resources::load<AudioClip>("Sounds/y");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->samples(), 8820);
  EXPECT_EQ(Resources::load<AudioClip>("Sounds/z"), nullptr);
}

}  // namespace
