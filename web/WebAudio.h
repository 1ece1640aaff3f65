#pragma once
// The browser's audio backend: effects and the music track play through the page's Web Audio
// graph (web/page/audio.js), which has the browser decode the MP3s. Names are resolved through
// the asset paths here, so refused names stay refused; the page reads the files from the
// preloaded pack.
//
// Browsers start audio only after the player has touched the page: until then effects are
// dropped and the music track waits, starting on the first touch. Ids count up from 1 and are
// handed out whether or not the effect sounds, as every backend does.

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AssetPaths.h"

namespace web {

class WebAudio final : public eng::AudioEngine {
 public:
  explicit WebAudio(const std::string& assetRoot) : assets_(assetRoot) {}

  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                      float gain = 1) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void playBackgroundMusic(const std::string& file, bool loop = true) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return volume_; }

  // Every effect sounding now held, and let go again (the page going to the background).
  void pauseAll() override;
  void resumeAll() override;

 private:
  eng::AssetPaths assets_;
  unsigned lastId_ = 0;
  float volume_ = 1;
};

}  // namespace web
