#pragma once
// Sound effects are played only while the sound switch (MUSIC) is on, always with pitch 1,
// pan 0 and gain 1.

#include <string>

#include "engine/audio/AudioEngine.h"

namespace game {

// Plays `file` if MUSIC is 1; returns the effect's id, or 0 when sound is off.
unsigned playSound(eng::AudioEngine& audio, const std::string& file, bool loop = false);

}  // namespace game
