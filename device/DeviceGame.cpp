#include "device/DeviceGame.h"

#include <filesystem>
#include <system_error>

#include "app/EntryHook.h"
#include "device/DeviceLog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/Png.h"

#ifdef TARNWICK_HAVE_GL
#include "engine/render/gl/GlRenderer.h"
#endif

namespace device {

namespace {
eng::Size surfaceSize(int width, int height) {
  if (width > 0 && height > 0) return {float(width), float(height)};
  platformLog("GAME: surface size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable; using " +
              std::to_string(kFallbackWidth) + "x" + std::to_string(kFallbackHeight));
  return {float(kFallbackWidth), float(kFallbackHeight)};
}
}  // namespace

std::unique_ptr<DeviceGame> DeviceGame::start(const DeviceOptions& options, std::unique_ptr<game::HostBridge> host,
                                              void* hostEnvironment) {
  std::error_code error;
  if (!std::filesystem::is_directory(options.assetDir, error)) {
    platformLog("GAME: the asset directory " + options.assetDir + " does not exist; the game is not started");
    return nullptr;
  }
  std::unique_ptr<DeviceGame> game(new DeviceGame);
  eng::EngineOptions engineOptions;
  engineOptions.assetRoot = options.assetDir;
  engineOptions.dataDirectory = options.dataDir;
  engineOptions.visibleSize = surfaceSize(options.width, options.height);

  // The trace clock reads the director, so the sink is in place before the engine is made
  // and goes after it.
  DeviceGame* self = game.get();
  game->trace_ = std::make_unique<DeviceTrace>(options.traceFile,
                                               [self] { return self->engine_ ? self->engine_->director().getTime() : 0.0; });
  eng::setLogEcho(false);  // log lines reach the device's log through the sink
  game->previousSink_ = eng::setTraceSink(game->trace_.get());
  // Sound on a device is silent for now; the calls are traced like everywhere else.
  game->engine_ = std::make_unique<eng::Engine>(engineOptions, eng::makeRecordingAudio());
  game->host_ = std::move(host);

  tarnwick_library_loaded(hostEnvironment, game->host_.get());
  game->driver_ = std::make_unique<eng::HeadlessDriver>(*game->engine_, game::theApplication());
  if (!game->driver_->launch()) eng::log("GAME: the application did not finish launching");
  return game;
}

DeviceGame::~DeviceGame() {
  driver_.reset();
  game::releaseApplication();
  engine_.reset();
  gpu_.reset();  // after every picture; names left without a current context go with it
  host_.reset();
  eng::setTraceSink(previousSink_);
  eng::setLogEcho(true);
  trace_.reset();
}

void DeviceGame::advance(int frames) { driver_->frames(frames); }

void DeviceGame::touch(int phase, int id, float x, float y) {
  static constexpr eng::TouchPhase kPhases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                                eng::TouchPhase::Ended, eng::TouchPhase::Cancelled};
  if (phase < 0 || phase > 3) {
    eng::log("GAME: touch phase %d is not 0 to 3; the touch is dropped", phase);
    return;
  }
  eng::Director& director = engine_->director();
  // Devices report pixels from the top left; the engine's points start at the bottom left.
  director.queueTouch(kPhases[phase], id, {x, director.getVisibleSize().height - y});
}

void DeviceGame::backKey() { engine_->director().queueKeyRelease(eng::KeyCode::Back); }
void DeviceGame::pause() { driver_->background(); }
void DeviceGame::resume() { driver_->foreground(); }

void DeviceGame::resize(int width, int height) {
  if (width <= 0 || height <= 0) {
    eng::log("GAME: surface size %dx%d is not usable; the size stays", width, height);
    return;
  }
  engine_->director().setVisibleSize({float(width), float(height)});
}

int DeviceGame::width() const { return int(engine_->director().getVisibleSize().width); }
int DeviceGame::height() const { return int(engine_->director().getVisibleSize().height); }

// Software, whoever presents: a host may copy frames without any GL context.
eng::Image DeviceGame::drawFrame() const {
  if (!gpu_) return driver_->screenshot();
  engine_->setDrawBackend(nullptr);
  eng::Image frame = driver_->screenshot();
  engine_->setDrawBackend(gpu_.get());
  return frame;
}

void DeviceGame::renderGl() {
#ifdef TARNWICK_HAVE_GL
  if (!gpu_ && !gpuRefused_) {
    auto renderer = eng::gl::GlRenderer::createInCurrentContext(eng::gl::GlContext::loader());
    gpuRefused_ = !renderer;
    if (renderer) {
      renderer->setFrameSize(width(), height());
      gpu_ = std::move(renderer);
      // From now on render textures and pictures that go away are the GPU's business too.
      engine_->setDrawBackend(gpu_.get());
    }
  }
  if (!gpu_) return;
  static_cast<eng::gl::GlRenderer&>(*gpu_).setFrameSize(width(), height());
  engine_->director().present(width(), height());
#else
  if (!gpuRefused_) eng::log("GL: this build has no GPU back end; renderGl draws nothing");
  gpuRefused_ = true;
#endif
}

bool DeviceGame::copyFrame(uint32_t* argb, size_t count) {
  if (!argb || count < size_t(width()) * size_t(height())) return false;
  toArgb(drawFrame(), argb);
  return true;
}

void toArgb(const eng::Image& frame, uint32_t* argb) {
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const eng::Pixel p = eng::straightAlpha(frame.pixels[i]);
    argb[i] = uint32_t(eng::pixelA(p)) << 24 | uint32_t(eng::pixelR(p)) << 16 | uint32_t(eng::pixelG(p)) << 8 |
              uint32_t(eng::pixelB(p));
  }
}

}  // namespace device
