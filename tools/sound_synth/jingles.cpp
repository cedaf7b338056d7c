// The studio logo's jingle and the two mission-end jingles: short pieces in C with a clear
// shape of loudness, rising into a chord and dying away.
#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/instruments.h"
#include "tools/sound_synth/recipes.h"
#include "tools/sound_synth/reverb.h"

namespace tools::sound_synth {
namespace {

// Scales each sample by the envelope at its time, so the whole piece has that shape.
void shape(Sound& sound, const Envelope& envelope) {
  for (int f = 0; f < sound.frames(); ++f) {
    float g = envelope.at(static_cast<double>(f) / Sound::kRate);
    for (int c = 0; c < sound.channels(); ++c) sound.at(f, c) *= g;
  }
}

}  // namespace

Sound logoJingle() {
  Sound out;
  // Three bells rise into a chord that swells and fades: the logo pulses with it.
  out.mix(bell(noteHz(72), 1.6, 0.8f), 0.0, 0.35f);   // C5
  out.mix(bell(noteHz(79), 1.5, 0.8f), 0.16, 0.45f);  // G5
  out.mix(bell(noteHz(88), 1.5, 0.8f), 0.32, 0.5f);  // E6
  for (int note : {48, 55, 64, 71, 74}) out.mix(pad(noteHz(note), 0.7, 2400.0), 0.3, 0.22f);
  out.mix(kick(0.3f), 0.32, 0.5f);
  Reverb(0.75f, 0.5f, 0.3f).apply(out, 0.5);
  out.resize(Sound::framesOf(2.5));
  shape(out, Envelope({{0.0, 0.45f}, {0.5, 1.0f}, {1.0, 0.9f}, {2.1, 0.15f}, {2.5, 0.0f}}, 1.5f));
  return out;
}

Sound victoryJingle() {
  Sound out;
  const int run[] = {67, 72, 76};  // G4 C5 E5
  for (int i = 0; i < 3; ++i) out.mix(brass(noteHz(run[i]), 0.12), 0.15 * i, 0.6f);
  out.mix(brass(noteHz(79), 0.22), 0.45, 0.6f);  // G5
  for (int note : {60, 64, 67, 72, 76}) out.mix(brass(noteHz(note), 1.3), 0.75, 0.3f);
  for (int note : {84, 88, 91}) out.mix(bell(noteHz(note), 1.6, 0.7f), 0.75, 0.25f);
  out.mix(kick(0.6f), 0.45, 0.5f);
  out.mix(kick(0.8f), 0.75, 0.7f);
  Reverb(0.7f, 0.5f, 0.3f).apply(out, 0.6);
  out.fadeOut(0.3);
  return out;
}

Sound failureJingle() {
  Sound out;
  // A slow, falling line: G4, F#4, F4 and a long E4.
  const double notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) out.mix(brass(noteHz(notes[i]), 0.3), 0.4 * i, 0.6f);
  out.mix(brass(noteHz(64), 0.75), 1.2, 0.6f);
  out.mix(pad(noteHz(40), 0.6, 600.0), 1.2, 0.25f);
  Reverb(0.6f, 0.6f, 0.25f).apply(out, 0.3);
  out.resize(Sound::framesOf(2.8));
  out.fadeOut(0.5);
  return out;
}

}  // namespace tools::sound_synth
