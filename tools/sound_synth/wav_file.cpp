/*
 * Saves a sound through libsndfile, which converts the float samples to the file's format as they
 * are written.
 */
#include "tools/sound_synth/wav_file.h"

#include <sndfile.h>

namespace tools::sound_synth {

bool WavFile::write(const std::filesystem::path& file, const Sound& sound) {
  SF_INFO info{};
  info.channels = sound.channels();
  info.samplerate = Sound::kRate;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!sf) return false;
  // Anything over full scale is clipped rather than wrapped round.
  sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  sf_count_t written = sf_writef_float(sf, sound.data().data(), sound.frames());
  // Closing comes first, so the handle is released even after a short write, and a failed close
  // counts as failure too.
  return sf_close(sf) == 0 && written == sound.frames();
}

}  // namespace tools::sound_synth
