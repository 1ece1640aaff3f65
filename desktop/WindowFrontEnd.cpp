#include "desktop/WindowFrontEnd.h"

#include <SDL.h>

#include <cmath>
#include <optional>

#include "desktop/FrameClock.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/WindowInput.h"
#include "engine/audio/SdlAudio.h"
#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

namespace frontend {
namespace {

// The state of one run in the window.
class WindowLoop {
 public:
  WindowLoop(Window& window, eng::Engine& engine, eng::Application& app, const Script& script,
             const std::function<bool()>& exitRequested, const std::function<void(uint64_t)>& frameHook,
             const std::function<void()>& afterFrame)
      : window_(window), director_(engine.director()), app_(app), script_(script, engine, app, exitRequested),
        scripted_(!script.commands.empty()), exitRequested_(exitRequested), frameHook_(frameHook),
        afterFrame_(afterFrame) {}

  int run();

 private:
  bool handleEvents();
  bool handle(const SDL_Event& event);
  void present();
  void waitForNextFrame(double seconds);
  bool exitRequested() const { return exitRequested_ && exitRequested_(); }

  Window& window_;
  eng::Director& director_;
  eng::Application& app_;
  ScriptPlayer script_;
  const bool scripted_;
  const std::function<bool()>& exitRequested_;
  const std::function<void(uint64_t)>& frameHook_;
  const std::function<void()>& afterFrame_;
  WindowInput input_;
  FrameClock clock_;
  eng::Image frame_;
  eng::ClearedRows cleared_;  // of frame_, drawn into every frame
  bool hidden_ = false;
  std::optional<SDL_Event> woken_;  // the event that ended the last wait, not yet handled
};

// Returns false when the player closed the window.
bool WindowLoop::handle(const SDL_Event& event) {
  const auto action = input_.translate(event);
  if (!action) return true;
  switch (action->kind) {
    case WindowAction::Kind::Quit: return false;
    case WindowAction::Kind::Resized:
      if (action->size.width > 0 && action->size.height > 0) director_.setVisibleSize(action->size);
      input_.setGeometry(action->size, director_.getVisibleSize());
      break;
    case WindowAction::Kind::Touch:
      if (!scripted_) director_.queueTouch(action->phase, action->touchId, action->point);
      break;
    case WindowAction::Kind::BackKey:
      if (!scripted_) director_.queueKeyRelease(eng::KeyCode::Back);
      break;
  }
  return true;
}

// Handles everything pending; returns false when the player closed the window.
bool WindowLoop::handleEvents() {
  input_.setGeometry(window_.size(), director_.getVisibleSize());
  if (woken_) {
    const SDL_Event first = *woken_;
    woken_.reset();
    if (!handle(first)) return false;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (!handle(event)) return false;
  switch (input_.settleVisibility()) {
    case WindowInput::Visibility::Background:
      hidden_ = true;
      app_.applicationDidEnterBackground();
      break;
    case WindowInput::Visibility::Foreground:
      hidden_ = false;
      app_.applicationWillEnterForeground();
      break;
    case WindowInput::Visibility::Unchanged: break;
  }
  return true;
}

void WindowLoop::present() {
  const eng::Size size = director_.getVisibleSize();
  if (window_.gpu()) {
    window_.presentGpu(size, [this](int width, int height) { director_.present(width, height); });
    return;
  }
  if (frame_.width != int(size.width) || frame_.height != int(size.height))
    frame_ = eng::Image(int(size.width), int(size.height));
  director_.render(frame_, &cleared_);
  window_.present(frame_);
}

// Sleeps until the next frame is due or an event arrives, whichever is first; that event is
// handled first thing next time round.
void WindowLoop::waitForNextFrame(double seconds) {
  const int ms = int(std::ceil(seconds * 1000));
  SDL_Event event;
  if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) woken_ = event;
}

int WindowLoop::run() {
  const double frequency = double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  for (;;) {
    if (!handleEvents()) break;
    if (!scripted_ && exitRequested()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double interval = director_.getAnimationInterval();
    const int due = clock_.advance(double(now - last) / frequency, interval);
    last = now;
    bool ended = false;
    for (int i = 0; i < due && !ended; ++i) {
      if (frameHook_) frameHook_(director_.getFrameCount());
      if (scripted_ && !script_.playUntilFrame()) ended = true;
      else {
        director_.tick(director_.getAnimationInterval());
        if (afterFrame_) afterFrame_();
      }
      if (!scripted_ && exitRequested()) ended = true;
    }
    if (ended) break;
    // Hidden, nothing is drawn; the frames still run, so the clock moves as headless.
    if (due > 0 && !hidden_) present();
    else waitForNextFrame(clock_.untilNext(interval));
  }
  return script_.screenshotsOk() ? 0 : 1;
}

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(eng::Size size, Renderer renderer, std::string* error) {
  Window::Settings settings;
  settings.size = size;
  settings.gpu = renderer != Renderer::Software;
  auto window = Window::open(settings, error);
  if (!window) return nullptr;
  return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(std::move(window), renderer));
}

std::unique_ptr<eng::AudioEngine> WindowFrontEnd::makeAudio(const std::string& assetRoot) {
  return std::make_unique<eng::TracingAudio>(eng::openDesktopAudio(assetRoot));
}

int WindowFrontEnd::run(eng::Engine& engine, eng::Application& app, const Script& script,
                        const std::function<bool()>& exitRequested) {
  // The visible size is the window's: a window manager may have given another than asked.
  const eng::Size size = window_->size();
  if (size.width > 0 && size.height > 0 && !(size == engine.director().getVisibleSize()))
    engine.director().setVisibleSize(size);
  (void)app.surfaceAttributes();
  // Logged here, not when the window opened, so that the line is in this run's trace.
  if (renderer_ != Renderer::Software && !window_->gpu())
    eng::log("GL: no OpenGL context for the window (%s); drawing in software", window_->gpuFallback().c_str());
  if (window_->gpu()) engine.setDrawBackend(window_->gpuBackend());
  int status = 1;
  if (app.applicationDidFinishLaunching(engine))
    status = WindowLoop(*window_, engine, app, script, exitRequested, frameHook_, frameObserver_).run();
  engine.setDrawBackend(nullptr);  // the GPU's copies go while the context lives
  return status;
}

}  // namespace frontend
