#pragma once
// The engine's services for one run, made once by a front end and passed to the game:
// asset paths, pictures, fonts, audio, stored settings, the director and the random source.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AssetPaths.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Random.h"
#include "engine/render/ActiveBackend.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"

namespace eng {

struct EngineOptions {
  std::string assetRoot = ".";
  std::string dataDirectory;   // empty: the default data directory
  Size visibleSize{1024, 768};
  uint64_t seed = 1;
};

class Engine {
 public:
  // `audio` defaults to the traced silent backend.
  explicit Engine(EngineOptions options, std::unique_ptr<AudioEngine> audio = nullptr);
  ~Engine();

  AssetPaths& assets() { return assets_; }
  TextureCache& textures() { return textures_; }
  FontCache& fonts() { return fonts_; }
  AudioEngine& audio() { return *audio_; }
  KeyValueStore& store() { return *store_; }
  Director& director() { return *director_; }
  Random& random() { return random_; }
  // The writable data directory, ending with a separator; "" when it could not be made (the
  // run then saves nothing).
  const std::string& writablePath() const { return writablePath_; }

  // Draws every frame and render texture with `backend` from now on (nullptr: the software
  // rasterizer). The back end must outlive the engine or be replaced before it goes.
  void setDrawBackend(DrawBackend* backend) { backend_.set(backend); }

  // The name of the settings file inside the data directory.
  static constexpr const char* kSettingsFile = "settings.txt";

 private:
  // First, so that pictures destroyed with the members below still reach the back end.
  struct BackendHook {
    ~BackendHook() { setActiveBackend(nullptr); }
    void set(DrawBackend* backend) { setActiveBackend(backend); }
  };
  BackendHook backend_;
  AssetPaths assets_;
  TextureCache textures_;
  FontCache fonts_;
  std::unique_ptr<AudioEngine> audio_;
  std::string writablePath_;
  std::unique_ptr<KeyValueStore> store_;
  Random random_;
  std::unique_ptr<Director> director_;
};

}  // namespace eng
