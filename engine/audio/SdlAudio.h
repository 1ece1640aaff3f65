#pragma once
// The desktop audio backend: SDL_mixer plays effects on mixing channels and one music track,
// MP3 (and WAV/OGG where SDL_mixer decodes them) read through the asset paths, so refused
// names stay refused. A missing or undecodable file is logged once by name and plays nothing;
// its effects still get ids, as every effect does.
//
// Effects: pan −1..1 and gain 0..1 per effect; pitch is not applied (SDL_mixer has no
// per-channel rate; the game only ever asks for 1). Ids count up from 1 and are never reused,
// so a stale id stops nothing. Pausing all holds every channel where it is;
// resuming lets them go on. Music: 0–1 volume kept across tracks; pause and resume.
//
// SDL_mixer is one per process: only one SdlAudio can be open at a time.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AssetPaths.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlAudio final : public AudioEngine {
 public:
  // Opens the default audio device (44.1 kHz stereo). Returns null, with one log line
  // ("AUDIO: ..."), when there is no device or an SdlAudio is open already.
  static std::unique_ptr<SdlAudio> open(const std::string& assetRoot);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                      float gain = 1) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAll() override;
  void resumeAll() override;
  void playBackgroundMusic(const std::string& file, bool loop = true) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return volume_; }

  // What is sounding now, for tests and tools.
  bool isEffectPlaying(unsigned id) const;  // paused effects still count as playing
  bool isEffectPaused(unsigned id) const;
  bool isMusicPlaying() const;  // a track is on, paused or not
  bool isMusicPaused() const;
  // The audio driver SDL opened ("pulseaudio", "alsa", "dummy", ...).
  std::string driverName() const;

 private:
  explicit SdlAudio(const std::string& assetRoot);
  Mix_Chunk* effect(const std::string& file);
  int freeChannel();
  int channelOf(unsigned id) const;
  void releaseMusic();
  void reportUndecodable(const std::string& file, const char* reason);

  AssetPaths assets_;
  std::map<std::string, Mix_Chunk*> effects_;  // decoded once; null when the file failed
  std::vector<unsigned> channelIds_;           // the id last started on each channel
  unsigned lastId_ = 0;
  Mix_Music* music_ = nullptr;
  std::vector<uint8_t> musicBytes_;  // the mixer streams the track from these bytes
  std::set<std::string> badMusic_;  // tracks that failed, tried once
  std::set<std::string> undecodable_;  // reported already, as an effect or as music
  float volume_ = 1;
};

// The desktop's audio: SDL when a device opens, otherwise silent (the one log line says so).
std::unique_ptr<AudioEngine> openDesktopAudio(const std::string& assetRoot);

}  // namespace eng
