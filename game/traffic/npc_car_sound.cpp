#include "game/traffic/npc_car_sound.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"
#include "engine/vehicle/drivetrain.h"
#include "game/traffic/npc_car_controller.h"

namespace game::traffic {

using engine::audio::AudioSource;
namespace mathf = engine::core::mathf;

void NpcCarSound::registerType() {
  using namespace engine::core;
  registerEnum<EngineState>("NpcCarSound/EngineState", {{"Undifined", 0}, {"Start", 1}, {"Run", 2}, {"Stop", 3}, {"Off", 4}});
  registerStruct<CarAudio>("NpcCarSound/CarAudio")
      .field("source", &CarAudio::source)
      .field("volume", &CarAudio::volume)
      .field("pitch", &CarAudio::pitch);
  registerComponent<NpcCarSound>("NpcCarSound")
      .field("Throttle", &NpcCarSound::Throttle)
      .field("loudThrottle", &NpcCarSound::loudThrottle)
      .field("loudThrottleMinVolume", &NpcCarSound::loudThrottleMinVolume)
      .field("Idle", &NpcCarSound::Idle)
      .field("loudIdle", &NpcCarSound::loudIdle)
      .field("loudIdleMinVolume", &NpcCarSound::loudIdleMinVolume)
      .field("Transmission", &NpcCarSound::Transmission)
      .field("TransmissionInReverseOnly", &NpcCarSound::TransmissionInReverseOnly)
      .field("Brake", &NpcCarSound::Brake)
      .field("StartEngine", &NpcCarSound::StartEngine)
      .field("prerun", &NpcCarSound::prerun)
      .field("StopEngine", &NpcCarSound::StopEngine)
      .field("engineState", &NpcCarSound::engineState)
      .field("engineAudios", &NpcCarSound::engineAudios)
      .field("allAudios", &NpcCarSound::allAudios)
      .field("ignate", &NpcCarSound::ignate)
      .field("shutdown", &NpcCarSound::shutdown);
}

void NpcCarSound::start() {
  drivetrain_ = getComponent<engine::vehicle::Drivetrain>();
  controller_ = getComponent<NpcCarController>();
  if (Brake.source) Brake.source->pitch = Brake.pitch;
  for (CarAudio* a : {&StartEngine, &StopEngine}) {
    if (!a->source) continue;
    a->source->volume = a->volume;
    a->source->pitch = a->pitch;
  }
  if (engineState == EngineState::Undifined) stopAll();
}

void NpcCarSound::stopAll() {
  for (auto& s : allAudios) {
    if (s) s->stop();
  }
}

float NpcCarSound::clipLength(const CarAudio& audio) {
  return audio.source && audio.source->clip ? audio.source->clip->length() : 0.0f;
}

void NpcCarSound::fixedUpdate() {
  if (ignate && engineState != EngineState::Start) {
    ignate = false;
    startRoutine(startEngine());
  }
  if (shutdown && engineState != EngineState::Stop) {
    shutdown = false;
    startRoutine(stopEngine());
  }
  if (engineState == EngineState::Off || !drivetrain_) return;
  float maxRpm = drivetrain_->maxRPM;
  drive(maxRpm > 0.0f ? drivetrain_->rpm() / maxRpm : 0.0f, drivetrain_->throttle());
}

void NpcCarSound::drive(float r, float t) {
  if (AudioSource* s = Idle.source.get()) {
    float v = mathf::clamp01(r * (1.0f - t) * Idle.volume);
    if (loudIdle) v = std::max(v, loudIdleMinVolume);
    s->volume = v;
    s->pitch = r * Idle.pitch + 0.5f;
  }
  auto loopVolume = [r, t](float v) { return r * t * v + r * v * 0.2f; };
  if (AudioSource* s = Throttle.source.get()) {
    float v = loopVolume(Throttle.volume);
    s->volume = loudThrottle ? mathf::clamp(v, loudThrottleMinVolume, 1.0f) : mathf::clamp01(v);
    s->pitch = r * Throttle.pitch + 0.5f;
  }
  if (AudioSource* s = Transmission.source.get()) {
    bool heard = !TransmissionInReverseOnly || drivetrain_->gear() == 0;
    s->volume = heard ? mathf::clamp01(loopVolume(Transmission.volume)) : 0.0f;
    s->pitch = heard ? r * Transmission.pitch + 0.5f : 0.0f;
  }
  if (AudioSource* s = Brake.source.get()) {
    float brake = controller_ ? controller_->brake() : 0.0f;
    s->volume = mathf::clamp01(Brake.volume * brake * drivetrain_->speed() * 0.3f);
  }
}

engine::core::Routine NpcCarSound::startEngine() {
  stopAll();
  engineState = EngineState::Start;
  AudioSource* start = StartEngine.source.get();
  if (start && !start->isPlaying()) start->play();
  float length = clipLength(StartEngine);
  co_await engine::core::waitSeconds(length - length * prerun);
  for (auto& s : engineAudios) {
    if (s) s->play();
  }
  while (StartEngine.source && StartEngine.source->isPlaying()) co_await engine::core::endOfFrame();
  engineState = EngineState::Run;
}

engine::core::Routine NpcCarSound::stopEngine() {
  stopAll();
  engineState = EngineState::Stop;
  AudioSource* stop = StopEngine.source.get();
  if (stop && !stop->isPlaying()) stop->play();
  co_await engine::core::endOfFrame();
  while (StopEngine.source && StopEngine.source->isPlaying()) co_await engine::core::endOfFrame();
  engineState = EngineState::Off;
}

}  // namespace game::traffic
