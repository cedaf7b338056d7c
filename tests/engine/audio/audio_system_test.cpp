/*
 * Checks which backend each kind of output opens and that the audio components are registered with
 * the fields that scenes refer to. A device that cannot be opened falls back to the null backend
 * and is reported in the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace {

using namespace engine::audio;

// The suite runs with ALSOFT_DRIVERS naming no real driver, as on a machine without a sound card.
TEST(AudioSystemTest, EachOutputGetsItsBackendAndAMissingDeviceSaysSoundIsOffOnce) {
  // The lines field is the exact number of log lines, so asking for no sound or for loopback must
  // stay quiet.
  struct Case {
    AudioOutput output;
    const char* backend;
    int lines;
  };
  for (Case c : {Case{AudioOutput::None, "null", 0}, Case{AudioOutput::Loopback, "OpenAL loopback", 0},
                 Case{AudioOutput::Device, "null", 1}}) {
    SCOPED_TRACE(c.backend);
    engine::core::LogCapture log;
    auto backend = AudioSystem::openBackend(c.output);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->name(), c.backend);
    EXPECT_EQ(static_cast<int>(log.lines().size()), c.lines);
    EXPECT_EQ(log.contains("sound is off"), c.lines > 0);
  }
}

TEST(AudioSystemTest, ScenesCanNameTheComponentsAndTheirClips) {
  AudioSystem::registerTypes();
  const auto* source = engine::core::ComponentRegistry::instance().find("AudioSource");
  ASSERT_NE(source, nullptr);
  for (const char* field : {"clip", "volume", "pitch", "loop", "mute", "playOnAwake", "spatialBlend", "minDistance",
                            "maxDistance"}) {
    EXPECT_NE(source->findField(field), nullptr) << field;
  }
  // The asset kind ties the field to the clip type, so a scene's clip reference can be resolved.
  EXPECT_EQ(source->findField("clip")->type->assetKind, "AudioClip");
  EXPECT_NE(engine::core::ComponentRegistry::instance().find("AudioListener"), nullptr);
}

}  // namespace
