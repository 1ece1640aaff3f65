/*
 * Plays an effect only while MUSIC is 1; otherwise it returns 0 without calling the audio engine.
 */
#include "platform/Sound.h"

#include "platform/GameGlobals.h"

namespace game {

unsigned playSound(eng::AudioEngine& audio, const std::string& file, bool loop) {
  if (MUSIC != 1) return 0;
  return audio.playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

}  // namespace game
