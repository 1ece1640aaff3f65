/*
 * Builds placeholder audio in memory, from the text of a note to finished MP3 bytes. A length is
 * parsed out of the note, a pitch comes from the sound's index, and one of two synthesizers makes
 * mono 16-bit samples, which the encoder then compresses. The steps share no state, so the caller
 * hands each result on to the next. Both synthesizers return at least one sample, and their
 * envelopes start from zero.
 */
#include "tools/assetgen/Sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A gentle tone: the fundamental with a little second harmonic.
double voice(double phase) { return std::sin(phase) + 0.25 * std::sin(2 * phase); }

}  // namespace

bool toneLengthFromNote(std::string_view note, ToneLength* out) {
  *out = ToneLength{};
  out->loop = note.substr(0, 7) == "Looping";
  const std::string_view marker = "Length about ";
  const size_t at = note.find(marker);
  if (at == std::string_view::npos) return false;
  const std::string rest(note.substr(at + marker.size()));
  char* end = nullptr;
  const double seconds = std::strtod(rest.c_str(), &end);
  // Written as !(seconds > 0) so that a NaN, which strtod accepts as text, is refused along with
  // zero and negatives. On this path the loop flag read above stays set.
  if (end == rest.c_str() || !(seconds > 0) || seconds > 600) return false;
  out->seconds = seconds;
  return true;
}

// Index 24 gives 524 Hz and index 47 about 1018 Hz; index 48 wraps back to 262 Hz.
double tonePitch(int index) { return 262.0 * std::pow(2.0, (index % 48) / 24.0); }

std::vector<int16_t> synthTone(double seconds, double frequency) {
  const size_t n = size_t(std::max(1.0, seconds * kSoundRate));
  // 0.02 * 22050 is 441 samples. Below 1764 samples the quarter-length limit takes over, so the
  // two ramps cannot meet.
  const double fade = std::min(0.02 * kSoundRate, n / 4.0);  // 20 ms, or less for tiny tones
  std::vector<int16_t> pcm(n);
  for (size_t i = 0; i < n; ++i) {
    const double env = std::min({1.0, i / fade, (n - 1 - i) / fade});
    const double v = 0.45 * env * voice(2 * kPi * frequency * double(i) / kSoundRate);
    pcm[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  }
  return pcm;
}

std::vector<int16_t> synthMusic(double seconds) {
  // A pentatonic phrase of eight half-second notes over a slow bass; every note dies away
  // within its own half second, so the loop joins without a click.
  static const double kMelody[] = {523.25, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, 440.00};
  static const double kBass[] = {130.81, 98.00, 110.00, 87.31};
  const size_t n = size_t(std::max(1.0, seconds * kSoundRate));
  const size_t note = kSoundRate / 2;
  std::vector<int16_t> pcm(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t k = i / note;
    const double t = double(i % note) / kSoundRate;  // time within the note
    // A 10 ms attack, an exponential decay and a linear factor that reaches zero at 0.5 s, where
    // the phase restarts with the next note.
    const double env = std::min(1.0, t / 0.01) * std::exp(-5.0 * t) * (1 - t / 0.5);
    // A bass note spans four melody notes, or two seconds, so the melody repeats after 4 s and the
    // bass line after 8 s.
    const double bassT = double(i % (4 * note)) / kSoundRate;
    const double bassEnv = std::min(1.0, bassT / 0.05) * (1 - bassT / 2.0);
    const double v = 0.35 * env * voice(2 * kPi * kMelody[k % 8] * t) +
                     0.2 * bassEnv * std::sin(2 * kPi * kBass[(k / 4) % 4] * bassT);
    pcm[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  }
  return pcm;
}

std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& pcm, int kbps, std::string* error) {
  const auto fail = [&](const char* why) {
    if (error) *error = why;
    return std::vector<uint8_t>{};
  };
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) return fail("the MP3 encoder could not start");
  lame_set_in_samplerate(lame.get(), kSoundRate);
  lame_set_out_samplerate(lame.get(), kSoundRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), kbps);
  lame_set_quality(lame.get(), 7);      // fast; these are placeholders
  lame_set_bWriteVbrTag(lame.get(), 0);  // no info frame to patch afterwards: plain frames
  if (lame_init_params(lame.get()) < 0) return fail("the MP3 encoder rejected its settings");

  std::vector<uint8_t> out(pcm.size() * 5 / 4 + 7200 + 16384);  // the encoder's worst case
  const int written = lame_encode_buffer(lame.get(), pcm.data(), nullptr, int(pcm.size()), out.data(),
                                         int(out.size()));
  if (written < 0) return fail("the MP3 encoder failed");
  // The encoder holds back samples until it is flushed; the last frames go directly after the
  // bytes already written.
  const int tail = lame_encode_flush(lame.get(), out.data() + written, int(out.size()) - written);
  if (tail < 0) return fail("the MP3 encoder failed to flush");
  out.resize(size_t(written) + size_t(tail));
  return out;
}

}  // namespace assetgen
