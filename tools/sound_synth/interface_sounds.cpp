// Menus, results and the mission's signals: short, soft-edged and in one family of timbres
// (clicks, bells, plucks) tuned to C major, so that sounds heard together agree.
#include <algorithm>
#include <cmath>

#include "tools/sound_synth/biquad.h"
#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/instruments.h"
#include "tools/sound_synth/noise.h"
#include "tools/sound_synth/oscillator.h"
#include "tools/sound_synth/recipes.h"
#include "tools/sound_synth/reverb.h"

namespace tools::sound_synth {
namespace {

double timeOf(int frame) { return static_cast<double>(frame) / Sound::kRate; }

// A tone gliding from one frequency to another under an envelope.
Sound glide(double fromHz, double toHz, double seconds, float edge = 0.0f) {
  Sound out = Sound::ofSeconds(seconds);
  Oscillator tone, buzz;
  Biquad soften = Biquad::lowpass(3000.0);
  Envelope amp({{0.0, 0.0f}, {0.006, 1.0f}, {seconds * 0.5, 0.7f}, {seconds, 0.0f}}, 2.0f);
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i) / seconds;
    // Moves by equal ratios, so the pitch glides evenly to the ear: halfway from 620 to 930 Hz it
    // is about 759, not 775. Both frequencies must be above zero.
    double hz = fromHz * std::pow(toHz / fromHz, t);
    out.at(i) = (tone.sine(hz) + edge * soften.process(buzz.saw(hz))) * amp.at(timeOf(i));
  }
  return out;
}

// Takes its own copy of the sound, adds the reverb with `tail` seconds for it to ring, then fades
// the end so the cut tail does not click. The fade is never longer than the tail or 0.1 s.
Sound room(Sound sound, float size, float wet, double tail) {
  Reverb(size, 0.5f, wet).apply(sound, tail);
  sound.fadeOut(std::min(tail, 0.1));
  return sound;
}

}  // namespace

Sound uiTap() { return click(1100.0, 0.09, 11); }

Sound uiBack() {
  Sound out;
  out.mix(click(1300.0, 0.07, 12), 0.0);
  // Starts before the first 70 ms click has ended, so the two are heard as one falling gesture.
  out.mix(click(880.0, 0.1, 13), 0.055, 0.9f);
  return out;
}

Sound uiSwitch() {
  Sound out;
  out.mix(click(700.0, 0.05, 14), 0.0, 0.8f);
  // The same overlap as in uiBack, but going up in pitch.
  out.mix(click(1500.0, 0.07, 15), 0.045);
  return out;
}

Sound star() {
  Sound out;
  out.mix(bell(noteHz(88), 0.9), 0.0);       // E6
  // An octave above the main bell at a quarter of its gain, adding sparkle more than a second
  // note.
  out.mix(bell(noteHz(100), 0.6, 0.5f), 0.0, 0.25f);
  return room(out, 0.5f, 0.25f, 0.15);
}

Sound perfect() {
  Sound out;
  const int run[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
  for (int i = 0; i < 5; ++i) out.mix(bell(noteHz(run[i]), 0.6, 0.8f), 0.06 * i, 0.6f);
  // The run's last bell starts at 0.24 s; its first four notes then return together as a chord
  // while the run still rings.
  for (int note : {84, 88, 91, 96}) out.mix(bell(noteHz(note), 1.2, 0.6f), 0.34, 0.35f);
  // The pad has a slow attack, so it starts slightly ahead of the chord and swells in beneath it.
  out.mix(pad(noteHz(72), 0.4, 3000.0), 0.3, 0.25f);
  return room(out, 0.7f, 0.3f, 0.1);
}

Sound unlock() {
  Sound out;
  out.mix(electricPiano(noteHz(79), 0.1), 0.0, 0.7f);  // G5 pick-up
  for (int note : {72, 76, 79, 84}) out.mix(electricPiano(noteHz(note), 0.7), 0.13, 0.45f);
  // The offset grows with the pitch step: the bells start at 0.2, 0.25 and 0.2875 s, a quick roll
  // over the chord. The product is formed in floating point first, so dividing by 4 drops nothing.
  for (int note : {96, 100, 103}) out.mix(bell(noteHz(note), 0.6, 0.4f), 0.2 + 0.05 * (note - 96) / 4, 0.2f);
  return room(out, 0.6f, 0.25f, 0.1);
}

Sound countdownBeep() { return beep(880.0, 0.2); }

Sound countdownGo() {
  Sound out;
  // An octave above countdownBeep, whose 880 Hz returns below at half gain, so the go signal
  // clearly belongs to the count.
  out.mix(beep(1760.0, 0.55), 0.0);
  out.mix(beep(880.0, 0.55, 0.3f), 0.0, 0.5f);
  return room(out, 0.4f, 0.15f, 0.05);
}

Sound timerStart() {
  Sound out;
  out.mix(beep(660.0, 0.1), 0.0, 0.8f);
  // A fifth up, 3:2, starting 20 ms after the first beep stops, so the two stay separate.
  out.mix(beep(990.0, 0.16), 0.12);
  return out;
}

Sound timerPassed() {
  Sound out;
  out.mix(bell(noteHz(84), 0.5, 0.7f), 0.0, 0.8f);  // C6
  out.mix(bell(noteHz(91), 0.6, 0.7f), 0.12);       // G6
  return room(out, 0.5f, 0.2f, 0.05);
}

Sound timerFailed() {
  Sound out;
  out.mix(beep(330.0, 0.2, 0.6f), 0.0);
  // Lower and longer than the first beep, after a 20 ms gap. The strong edge makes both rough, and
  // the low-pass over the whole mix then dulls them.
  out.mix(beep(247.0, 0.38, 0.6f), 0.22);
  Biquad::lowpass(1800.0).apply(out);
  return out;
}

Sound zoneCleared() {
  Sound out;
  const int arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  // Notes start 70 ms apart and last 0.7 s, so they pile up into a chord. A seed of its own gives
  // each string different noise.
  for (int i = 0; i < 4; ++i) out.mix(pluck(noteHz(arpeggio[i]), 0.7, 40u + i, 0.35f), 0.07 * i, 0.6f);
  // 0.28 s is the next step of the same 70 ms pattern, so the bell lands as a fifth note.
  out.mix(bell(noteHz(96), 0.7, 0.4f), 0.28, 0.2f);
  return room(out, 0.55f, 0.25f, 0.15);
}

Sound guideFeedback() { return glide(620.0, 930.0, 0.18); }

Sound guideWait() {
  Sound tick = click(1900.0, 0.06, 21);
  Biquad::lowpass(5000.0).apply(tick);
  return tick;
}

Sound cardCollected() {
  // The fixed seed makes the scattered notes the same on every run.
  Noise choose(31);
  const int pentatonic[] = {84, 86, 88, 91, 93, 96, 98, 100};
  Sound out;
  for (int i = 0; i < 9; ++i) {
    // uniform() stays below 1, so the index runs from 0 to 7 and fits the eight notes; a changed
    // table size needs the factor changed too.
    int note = pentatonic[static_cast<int>(choose.uniform() * 8.0)];
    // The gain climbs from 0.35 to 0.67 over the nine bells, building towards the end.
    out.mix(bell(noteHz(note), 0.4, 0.6f), 0.045 * i, 0.35f + 0.04f * i);
  }
  return room(out, 0.6f, 0.3f, 0.1);
}

Sound cardSuccess() {
  Sound out;
  const int arpeggio[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) out.mix(pluck(noteHz(arpeggio[i]), 0.6, 50u + i, 0.5f), 0.08 * i, 0.55f);
  for (int note : {84, 88, 91}) out.mix(bell(noteHz(note), 0.8, 0.5f), 0.42, 0.35f);
  return room(out, 0.6f, 0.25f, 0.1);
}

Sound cardFailed() {
  Sound out;
  out.mix(pluck(noteHz(69), 0.35, 61, 0.15f), 0.0);   // A4
  out.mix(pluck(noteHz(65), 0.45, 62, 0.15f), 0.16);  // F4
  // A quiet slide downwards beneath both plucks, sounding until 0.6 s.
  out.mix(glide(300.0, 180.0, 0.5, 0.3f), 0.1, 0.4f);
  Biquad::lowpass(2000.0).apply(out);
  return out;
}

Sound lifeLost() {
  Sound out = Sound::ofSeconds(0.8);
  Noise noise(71);
  Biquad rumble = Biquad::lowpass(160.0, 0.9);
  Oscillator thump, fall;
  Envelope amp({{0.0, 0.0f}, {0.01, 1.0f}, {0.8, 0.0f}}, 2.5f);
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i);
    // The low-pass leaves little of the noise's energy, hence the gain of 2.5. The thump drops
    // from 85 towards 55 Hz, and the last sine falls one octave, from 220 to 110 Hz, over the 0.8
    // s.
    double s = 2.5 * rumble.process(noise.white()) + 0.8 * thump.sine(55.0 + 30.0 * decay(t, 0.05)) * decay(t, 0.2) +
               0.25 * fall.sine(220.0 * std::pow(0.5, t / 0.8));
    out.at(i) = static_cast<float>(s) * amp.at(t);
  }
  return out;
}

}  // namespace tools::sound_synth
