#pragma once
// Runs the game in a desktop window in real time: 60 frames a second, each a fixed step of
// the director's frame interval (never the measured time), drawn by the director and shown
// with the display's refresh. The mouse is the finger, Escape or Backspace the back key,
// minimising the background; see WindowInput. Sound plays through SDL_mixer when there is an
// audio device, silently otherwise, and is traced as headless.
//
// A resized window becomes the director's visible size, which scenes built from then on use;
// the running scene keeps its layout. The frame is drawn at the visible size and stretched
// over the window.
//
// Frames are drawn by the GPU straight into the window unless software is asked for; when no
// GL context can be made the run logs one line and draws in software. Screenshots and
// recordings are read back from the back end either way.
//
// A script plays in real time, step for step as headless (same frames, same game time, so the
// same screenshots); the mouse and keys are ignored meanwhile so that it replays exactly, and
// the run ends after its last command.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "desktop/CommandLine.h"
#include "desktop/FrontEnd.h"
#include "desktop/Window.h"

namespace frontend {

class WindowFrontEnd : public FrontEnd {
 public:
  // Opens the window of `size` (window coordinates), drawn by `renderer` (Default is the GPU).
  // Null and the reason in `error` when there is no display.
  static std::unique_ptr<WindowFrontEnd> open(eng::Size size, Renderer renderer, std::string* error);

  std::unique_ptr<eng::AudioEngine> makeAudio(const std::string& assetRoot) override;
  int run(eng::Engine& engine, eng::Application& app, const Script& script,
          const std::function<bool()>& exitRequested) override;

  Window& window() { return *window_; }

  // Called on the game's thread before each frame with the number of frames run so far; tests
  // and tools use it to act at an exact frame (push SDL events, resize the window).
  void setFrameHook(std::function<void(uint64_t frame)> hook) { frameHook_ = std::move(hook); }

 private:
  WindowFrontEnd(std::unique_ptr<Window> window, Renderer renderer)
      : window_(std::move(window)), renderer_(renderer) {}
  std::unique_ptr<Window> window_;
  Renderer renderer_;
  std::function<void(uint64_t)> frameHook_;
};

}  // namespace frontend
