#include "engine/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {

bool g_mixerOpen = false;  // SDL_mixer is process-wide

// Out-of-range values are clamped; a NaN reads as the default.
float unit(float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; }
int mixerVolume(float v) { return int(std::lround(unit(v, 1) * MIX_MAX_VOLUME)); }

// The mixer reads from memory; null when the bytes are too many for an SDL stream.
SDL_RWops* memoryStream(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return nullptr;
  return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

constexpr int kFirstChannels = 16, kMostChannels = 64;

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(const std::string& assetRoot) {
  if (g_mixerOpen) {
    log("AUDIO: the mixer is already open; this audio engine plays nothing");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("AUDIO: no audio device (%s); the game plays silently", SDL_GetError());
    return nullptr;
  }
  // MP3 support may be built into the mixer or loaded here; a file it cannot decode is
  // reported by name when it is first played.
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("AUDIO: no audio device (%s); the game plays silently", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  g_mixerOpen = true;
  return std::unique_ptr<SdlAudio>(new SdlAudio(assetRoot));
}

SdlAudio::SdlAudio(const std::string& assetRoot) : assets_(assetRoot) {
  channelIds_.assign(size_t(Mix_AllocateChannels(kFirstChannels)), 0);
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  releaseMusic();
  for (auto& [name, chunk] : effects_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  g_mixerOpen = false;
}

std::string SdlAudio::driverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

void SdlAudio::reportUndecodable(const std::string& file, const char* reason) {
  if (undecodable_.insert(file).second) log("AUDIO: cannot decode %s: %s", file.c_str(), reason);
}

Mix_Chunk* SdlAudio::effect(const std::string& file) {
  if (auto it = effects_.find(file); it != effects_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (auto bytes = assets_.readBytes(file)) {  // a refused or missing name is logged there
    SDL_RWops* stream = memoryStream(*bytes);
    chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) reportUndecodable(file, stream ? Mix_GetError() : "empty file");
  }
  effects_[file] = chunk;
  return chunk;
}

// A channel with nothing on it; more channels while there may be, else the oldest sound goes.
int SdlAudio::freeChannel() {
  int channel = Mix_GroupAvailable(-1);
  if (channel >= 0) return channel;
  const int count = Mix_AllocateChannels(-1);
  if (count < kMostChannels) {
    channelIds_.resize(size_t(Mix_AllocateChannels(std::min(count * 2, kMostChannels))), 0);
    channel = Mix_GroupAvailable(-1);
  }
  if (channel >= 0) return channel;
  // Ids count up, so the smallest playing one is the oldest sound.
  for (size_t c = 0; c < channelIds_.size(); ++c)
    if (channel < 0 || channelIds_[c] < channelIds_[size_t(channel)]) channel = int(c);
  return channel;
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
  if (++lastId_ == 0) ++lastId_;
  const unsigned id = lastId_;
  Mix_Chunk* chunk = effect(file);
  if (!chunk) return id;
  const int channel = freeChannel();
  if (channel < 0 || size_t(channel) >= channelIds_.size()) return id;
  Mix_Volume(channel, mixerVolume(gain));
  // Full volume on the near side, fading on the far one; 255/255 switches panning off.
  const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  Mix_SetPanning(channel, Uint8(std::lround(255 * std::min(1.0f, 1 - p))), Uint8(std::lround(255 * std::min(1.0f, 1 + p))));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    log("AUDIO: cannot play %s: %s", file.c_str(), Mix_GetError());
    return id;
  }
  channelIds_[size_t(channel)] = id;
  return id;
}

int SdlAudio::channelOf(unsigned id) const {
  if (id == 0) return -1;
  for (size_t c = 0; c < channelIds_.size(); ++c)
    if (channelIds_[c] == id && Mix_Playing(int(c))) return int(c);
  return -1;
}

void SdlAudio::stopEffect(unsigned id) {
  if (const int channel = channelOf(id); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::stopAllEffects() { Mix_HaltChannel(-1); }
void SdlAudio::pauseAll() { Mix_Pause(-1); }
void SdlAudio::resumeAll() { Mix_Resume(-1); }

bool SdlAudio::isEffectPlaying(unsigned id) const { return channelOf(id) >= 0; }

bool SdlAudio::isEffectPaused(unsigned id) const {
  const int channel = channelOf(id);
  return channel >= 0 && Mix_Paused(channel) != 0;
}

void SdlAudio::releaseMusic() {
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  musicBytes_.clear();
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
  releaseMusic();
  if (badMusic_.count(file)) return;
  auto bytes = assets_.readBytes(file);  // a refused or missing name is logged there
  if (!bytes) {
    badMusic_.insert(file);
    return;
  }
  musicBytes_ = std::move(*bytes);
  SDL_RWops* stream = memoryStream(musicBytes_);
  music_ = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
  if (!music_ || Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    reportUndecodable(file, stream ? Mix_GetError() : "empty file");
    badMusic_.insert(file);
    releaseMusic();
    return;
  }
  Mix_VolumeMusic(mixerVolume(volume_));
  Mix_ResumeMusic();  // a pause belonged to the track before
}

void SdlAudio::pauseBackgroundMusic() {
  if (music_) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
  if (music_) Mix_ResumeMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
  volume_ = unit(volume, volume_);
  Mix_VolumeMusic(mixerVolume(volume_));
}

bool SdlAudio::isMusicPlaying() const { return music_ && Mix_PlayingMusic(); }
bool SdlAudio::isMusicPaused() const { return music_ && Mix_PausedMusic(); }

std::unique_ptr<AudioEngine> openDesktopAudio(const std::string& assetRoot) {
  if (auto audio = SdlAudio::open(assetRoot)) return audio;
  return std::make_unique<SilentAudio>();
}

}  // namespace eng
