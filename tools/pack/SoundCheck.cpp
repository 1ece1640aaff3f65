// The sound part of the pack check: each effect and the music decode with SDL_mixer, as the
// game's audio decodes them, on SDL's silent audio driver so that no device is needed.

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/AssetPaths.h"
#include "tools/pack/PackCheck.h"

namespace pack {
namespace {

// Opens the mixer once for the whole check; the reason when it cannot be opened.
const std::string& openMixer() {
  static const std::string problem = [] {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("cannot start SDL audio: ") + SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return std::string("cannot open the mixer: ") + Mix_GetError();
    return std::string();
  }();
  return problem;
}

}  // namespace

void checkSound(const eng::AssetPaths& assets, const assetgen::ManifestEntry& e, Findings& findings) {
  if (const std::string& problem = openMixer(); !problem.empty()) return findings.error(e.name, "not checked: " + problem);
  const auto bytes = assets.readBytes(e.name);
  if (!bytes || bytes->empty()) return findings.error(e.name, "is empty");
  // The whole file is decoded (music too, though the game streams it) so that a damaged
  // middle is found as well as a wrong header.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
  Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  if (!chunk) return findings.error(e.name, std::string("does not decode as a sound (") + Mix_GetError() + ")");
  Mix_FreeChunk(chunk);
}

}  // namespace pack
