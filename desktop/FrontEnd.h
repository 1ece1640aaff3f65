#pragma once
// A front end runs the game: headless on a virtual clock (HeadlessFrontEnd) or in a window in
// real time (WindowFrontEnd). main.cpp picks one; runGame (GameRun.h) makes the trace, the
// engine and the application the same way for both and hands them over.

#include <functional>
#include <memory>
#include <string>

#include "desktop/Script.h"
#include "engine/audio/AudioEngine.h"

namespace eng {
class Application;
class Engine;
}  // namespace eng

namespace frontend {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The audio backend the engine is made with, assets read from `assetRoot`. Every front end
  // wraps its backend in eng::TracingAudio, so the trace does not depend on the front end.
  virtual std::unique_ptr<eng::AudioEngine> makeAudio(const std::string& assetRoot) = 0;

  // Launches `app` on `engine` and plays. With a script (it may be empty) the run ends after
  // its last command; without one the headless front end ends at once and the window when it
  // is closed. Either ends early when `exitRequested` answers true (the game asked to close),
  // checked between script commands. Returns the exit status: 0, or 1 if a screenshot could
  // not be written or the launch failed.
  virtual int run(eng::Engine& engine, eng::Application& app, const Script& script,
                  const std::function<bool()>& exitRequested) = 0;

  // Called after every game frame has run (a recording draws it then). Set before run().
  void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

 protected:
  std::function<void()> frameObserver_;
};

}  // namespace frontend
