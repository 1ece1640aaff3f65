#pragma once
// The audio interface the game plays through: sound effects with ids and one background music
// track. File names are asset names. Backends: silent (headless), SDL (desktop); either can be
// wrapped by TracingAudio, which reports every call to the trace.

#include <memory>
#include <string>

namespace eng {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // Starts an effect; pitch 1 = natural, pan −1..1, gain 0..1. Returns a non-zero id.
  virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                              float gain = 1) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  // Holds every playing sound effect where it is, and lets them all go on again (the app
  // hidden and shown again); the music has its own pause. Effects started or stopped in
  // between are left as they are. Traced as "pauseAll" and "resumeAll" on the sound channel.
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;

  // Starts the music track, replacing any that plays.
  virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;  // 0–1
  virtual float getBackgroundMusicVolume() const = 0;
};

// Plays nothing; keeps the state a caller can ask for and hands out ids.
class SilentAudio : public AudioEngine {
 public:
  unsigned playEffect(const std::string&, bool, float, float, float) override { return ++lastId_; }
  void stopEffect(unsigned) override {}
  void stopAllEffects() override {}
  void pauseAll() override {}
  void resumeAll() override {}
  void playBackgroundMusic(const std::string&, bool) override {}
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  void setBackgroundMusicVolume(float v) override { volume_ = v; }
  float getBackgroundMusicVolume() const override { return volume_; }

 private:
  unsigned lastId_ = 0;
  float volume_ = 1;
};

// Reports each call on the "sound" and "music" channels, then passes it on.
class TracingAudio : public AudioEngine {
 public:
  explicit TracingAudio(std::unique_ptr<AudioEngine> inner) : inner_(std::move(inner)) {}
  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAll() override;
  void resumeAll() override;
  void playBackgroundMusic(const std::string& file, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return inner_->getBackgroundMusicVolume(); }

 private:
  std::unique_ptr<AudioEngine> inner_;
};

// The headless backend: silent, traced.
inline std::unique_ptr<AudioEngine> makeRecordingAudio() {
  return std::make_unique<TracingAudio>(std::make_unique<SilentAudio>());
}

}  // namespace eng
