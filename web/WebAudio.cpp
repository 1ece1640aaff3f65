/*
 * Carries sound requests to the page's audio object through EM_JS functions, whose bodies are
 * JavaScript run in the page. File names go through assets_ first, and only a resolved path
 * crosses over. The id that playEffect returns is the handle stopEffect passes back to the page.
 * The only playback state kept here is the last id and the requested volume.
 */
#include "web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

// The page's audio object is Module.tarnwickAudio (web/page/audio.js).
EM_JS(void, js_audio_play_effect, (unsigned id, const char* path, int loop, float pitch, float pan, float gain), {
  Module.tarnwickAudio.playEffect(id, UTF8ToString(path), !!loop, pitch, pan, gain);
});
EM_JS(void, js_audio_stop_effect, (unsigned id), { Module.tarnwickAudio.stopEffect(id); });
EM_JS(void, js_audio_stop_all, (), { Module.tarnwickAudio.stopAllEffects(); });
EM_JS(void, js_audio_pause_all, (), { Module.tarnwickAudio.pauseEffects(); });
EM_JS(void, js_audio_resume_all, (), { Module.tarnwickAudio.resumeEffects(); });
EM_JS(void, js_audio_play_music, (const char* path, int loop), {
  Module.tarnwickAudio.playMusic(UTF8ToString(path), !!loop);
});
EM_JS(void, js_audio_pause_music, (), { Module.tarnwickAudio.pauseMusic(); });
EM_JS(void, js_audio_resume_music, (), { Module.tarnwickAudio.resumeMusic(); });
EM_JS(void, js_audio_music_volume, (float volume), { Module.tarnwickAudio.setMusicVolume(volume); });

namespace web {

unsigned WebAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  // Counted before the name is resolved, so a first call with a refused name still returns 1 and
  // the next returns 2.
  const unsigned id = ++lastId_;
  if (auto path = assets_.resolve(file))
    js_audio_play_effect(id, path->c_str(), loop, pitch, std::clamp(pan, -1.f, 1.f), std::clamp(gain, 0.f, 1.f));
  return id;
}

void WebAudio::stopEffect(unsigned id) { js_audio_stop_effect(id); }
void WebAudio::stopAllEffects() { js_audio_stop_all(); }
void WebAudio::pauseAll() { js_audio_pause_all(); }
void WebAudio::resumeAll() { js_audio_resume_all(); }

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
  // A name that does not resolve pauses the current track instead of leaving it playing.
  if (auto path = assets_.resolve(file)) js_audio_play_music(path->c_str(), loop);
  else js_audio_pause_music();
}

void WebAudio::pauseBackgroundMusic() { js_audio_pause_music(); }
void WebAudio::resumeBackgroundMusic() { js_audio_resume_music(); }

void WebAudio::setBackgroundMusicVolume(float volume) {
  // After a request for 1.5 the getter returns 1.5, while the page receives 1.
  volume_ = volume;  // kept as asked, as the other backends keep it
  js_audio_music_volume(std::clamp(volume, 0.f, 1.f));
}

}  // namespace web
