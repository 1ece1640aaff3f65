/*
 * Writes one trace line per call, then hands the same arguments to the wrapped engine, so the
 * trace shows what was asked for whether or not the backend could play it.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"

namespace eng {

unsigned TracingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  // Pitch, pan, gain and the returned id are not traced; a looping "hit.wav" reads "hit.wav loop".
  trace("sound", loop ? file + " loop" : file);
  return inner_->playEffect(file, loop, pitch, pan, gain);
}

void TracingAudio::stopEffect(unsigned id) {
  trace("sound", "stop " + std::to_string(id));
  inner_->stopEffect(id);
}

void TracingAudio::stopAllEffects() {
  trace("sound", "stopAll");
  inner_->stopAllEffects();
}

void TracingAudio::pauseAll() {
  trace("sound", "pauseAll");
  inner_->pauseAll();
}

void TracingAudio::resumeAll() {
  trace("sound", "resumeAll");
  inner_->resumeAll();
}

void TracingAudio::playBackgroundMusic(const std::string& file, bool loop) {
  trace("music", "play " + file);
  inner_->playBackgroundMusic(file, loop);
}

void TracingAudio::pauseBackgroundMusic() {
  trace("music", "pause");
  inner_->pauseBackgroundMusic();
}

void TracingAudio::resumeBackgroundMusic() {
  trace("music", "resume");
  inner_->resumeBackgroundMusic();
}

void TracingAudio::setBackgroundMusicVolume(float volume) {
  // This is the requested volume; a backend may clamp it, as SdlAudio does to 0..1.
  trace("music", "volume " + shortNumber(volume));
  inner_->setBackgroundMusicVolume(volume);
}

}  // namespace eng
