// The two music loops, in stereo: eight bars each on a four-chord progression, with bass, pads,
// a melodic part and light percussion. Everything that rings past the last bar is folded back
// onto the first, so the loops go round without a seam.
#include <vector>

#include "tools/sound_synth/biquad.h"
#include "tools/sound_synth/instruments.h"
#include "tools/sound_synth/recipes.h"
#include "tools/sound_synth/reverb.h"

namespace tools::sound_synth {
namespace {

// Notes placed by beat into one stereo track.
class Track {
 public:
  explicit Track(double beatSeconds) : beat_(beatSeconds), sound_(0, 2) {}
  void add(const Sound& note, double beat, float gain, float pan = 0.0f) { sound_.mix(note, beat * beat_, gain, pan); }
  double seconds(double beats) const { return beats * beat_; }
  Sound& sound() { return sound_; }

 private:
  double beat_;
  Sound sound_;
};

struct Note {
  double beat;
  double beats;
  int midi;
};

// Lays the tracks over each other and folds the ringing ends back onto the start.
Sound finishLoop(std::vector<Track*> tracks, double loopSeconds, const Reverb& reverb) {
  Sound out(0, 2);
  for (Track* t : tracks) out.mix(t->sound(), 0.0);
  reverb.apply(out, 2.5);
  out.foldLoop(Sound::framesOf(loopSeconds));
  return out;
}

}  // namespace

Sound musicMenuLoop() {
  constexpr double kBeat = 60.0 / 90.0;
  // Cmaj7, Am7, Fmaj7, G6: two bars each.
  const std::vector<std::vector<int>> chords = {{55, 59, 64, 67}, {55, 60, 64, 69}, {53, 57, 60, 64}, {55, 59, 62, 64}};
  const int roots[] = {36, 45, 41, 43};
  const int fifths[] = {43, 52, 48, 50};
  Track pads(kBeat), low(kBeat), keys(kBeat), harp(kBeat), drums(kBeat);
  for (int c = 0; c < 4; ++c) {
    double bar = c * 8.0;
    for (size_t n = 0; n < chords[c].size(); ++n) {
      pads.add(pad(noteHz(chords[c][n]), kBeat * 7.5, 1400.0), bar, 0.16f, n % 2 ? 0.45f : -0.45f);
    }
    for (int half = 0; half < 4; ++half) {
      int midi = half % 2 ? fifths[c] : roots[c];
      low.add(bass(noteHz(midi), kBeat * 1.8, 0.15f), bar + half * 2.0, 0.45f);
    }
    for (int eighth = 0; eighth < 16; ++eighth) {
      const int order[] = {0, 2, 3, 1, 2, 3, 1, 2};
      int midi = chords[c][static_cast<size_t>(order[eighth % 8])] + 12;
      harp.add(pluck(noteHz(midi), 0.9, 100u + static_cast<uint32_t>(c * 16 + eighth), 0.25f), bar + eighth * 0.5,
               eighth % 2 ? 0.08f : 0.11f, -0.35f);
    }
  }
  const std::vector<Note> melody = {
      {0, 1, 76},  {1, 1, 79},  {2, 1.5, 83},  {3.5, 0.5, 81}, {4, 2, 79},   {6, 2, 76},
      {8, 1, 72},  {9, 1, 76},  {10, 1.5, 81}, {11.5, 0.5, 79}, {12, 3, 76},
      {16, 1, 69}, {17, 1, 72}, {18, 1.5, 77}, {19.5, 0.5, 76}, {20, 2, 72}, {22, 2, 69},
      {24, 1, 71}, {25, 1, 74}, {26, 1, 79},   {27, 1, 76},     {28, 3, 74}};
  for (const Note& n : melody) keys.add(electricPiano(noteHz(n.midi), n.beats * kBeat), n.beat, 0.3f, 0.15f);
  for (int beat = 0; beat < 32; ++beat) {
    if (beat % 4 == 0 || beat % 4 == 2) drums.add(kick(0.4f), beat, beat % 4 == 0 ? 0.35f : 0.22f);
    drums.add(shaker(200u + beat), beat + 0.5, 0.12f, 0.3f);
    drums.add(shaker(300u + beat), beat, 0.06f, 0.3f);
  }
  return finishLoop({&pads, &low, &keys, &harp, &drums}, 32 * kBeat, Reverb(0.8f, 0.5f, 0.3f));
}

Sound musicMissionLoop() {
  constexpr double kBeat = 0.5;
  // Am, F, C, G: one bar each, twice.
  const std::vector<std::vector<int>> chords = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
  const int roots[] = {45, 41, 48, 43};
  Track pads(kBeat), low(kBeat), arp(kBeat), drums(kBeat);
  for (int bar = 0; bar < 8; ++bar) {
    const int c = bar % 4;
    const double start = bar * 4.0;
    for (size_t n = 0; n < chords[c].size(); ++n) {
      pads.add(pad(noteHz(chords[c][n]), kBeat * 3.6, 1500.0), start, 0.12f, n % 2 ? 0.5f : -0.5f);
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      int midi = roots[c] + (eighth % 4 == 2 ? 12 : 0);
      low.add(bass(noteHz(midi), kBeat * 0.4, 0.6f), start + eighth * 0.5, eighth % 2 ? 0.4f : 0.5f);
    }
    // Eighths in the first half, sixteenths in the second.
    const double step = bar < 4 ? 0.5 : 0.25;
    for (int k = 0; k < static_cast<int>(4.0 / step); ++k) {
      int midi = chords[c][static_cast<size_t>(k % 3)] + 12 * (1 + (k / 3) % 2);
      arp.add(pluck(noteHz(midi), 0.35, 500u + static_cast<uint32_t>(bar * 16 + k), 0.7f), start + k * step, 0.12f,
              k % 2 ? 0.4f : -0.4f);
    }
    for (int beat = 0; beat < 4; ++beat) {
      drums.add(kick(1.0f), start + beat, 0.45f);
      if (beat % 2 == 1) drums.add(snare(600u + bar * 4 + beat), start + beat, 0.3f, 0.05f);
      drums.add(hat(700u + bar * 8 + beat * 2), start + beat, 0.08f, 0.3f);
      drums.add(hat(701u + bar * 8 + beat * 2, beat == 3 ? 0.12 : 0.03), start + beat + 0.5, 0.12f, 0.3f);
    }
  }
  arp.sound().resize(arp.sound().frames() + Sound::framesOf(2.0));
  arp.sound().echo(0.375, 0.35f, 0.4f);
  return finishLoop({&pads, &low, &arp, &drums}, 32 * kBeat, Reverb(0.55f, 0.5f, 0.18f));
}

}  // namespace tools::sound_synth
