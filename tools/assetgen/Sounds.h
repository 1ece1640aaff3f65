#pragma once
// Placeholder sounds: short sine tones (a distinct pitch per file, with a short fade in
// and out) and a few-note music loop, encoded as mono MP3 at a low bit rate.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

inline constexpr int kSoundRate = 22050;  // samples per second, mono

struct ToneLength {
  double seconds = 0.5;
  bool loop = false;  // a looping effect: the tone fades at both ends of its period
};

// Reads "Length about X s" and a leading "Looping" from a manifest note; false (and the
// defaults) if the note gives no length.
bool toneLengthFromNote(std::string_view note, ToneLength* out);

// A tone of `seconds` at `frequency` Hz, 16-bit samples at kSoundRate.
std::vector<int16_t> synthTone(double seconds, double frequency);

// The pitch of the `index`-th sound of the pack: quarter-tone steps from 262 Hz, so no two
// of the first 48 share one and none is shrill (at most about 1 kHz).
double tonePitch(int index);

// A loop of a few soft notes, `seconds` long, that joins seamlessly end to start.
std::vector<int16_t> synthMusic(double seconds);

// MP3 (MPEG-2 layer III at kSoundRate, mono, constant `kbps`). Empty and `error` set when
// the encoder fails.
std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& pcm, int kbps, std::string* error);

}  // namespace assetgen
