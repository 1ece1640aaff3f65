#include "engine/runtime/Engine.h"

#include "engine/base/DataDirectory.h"

namespace eng {

Engine::Engine(EngineOptions options, std::unique_ptr<AudioEngine> audio)
    : assets_(options.assetRoot),
      textures_(assets_),
      fonts_(assets_),
      audio_(audio ? std::move(audio) : makeRecordingAudio()),
      writablePath_(prepareDataDirectory(options.dataDirectory.empty() ? defaultDataDirectory()
                                                                         : options.dataDirectory)),
      store_(std::make_unique<KeyValueStore>(writablePath_.empty() ? "" : writablePath_ + kSettingsFile)),
      random_(options.seed),
      director_(std::make_unique<Director>(options.visibleSize)) {}

// The director (and with it every node) goes first: nodes hold textures and fonts.
Engine::~Engine() { director_.reset(); }

}  // namespace eng
