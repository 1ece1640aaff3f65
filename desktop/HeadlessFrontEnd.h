#pragma once
// Runs the game with nothing shown: frames follow one another on a virtual clock and a script
// drives touches and time (eng::HeadlessDriver). Sound is silent and traced. Frames are drawn
// in software unless the GPU is asked for; then off screen, falling back to software (with one
// log line) when no GL context can be made.

#include "desktop/CommandLine.h"
#include "desktop/FrontEnd.h"

namespace frontend {

class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(Renderer renderer = Renderer::Software) : renderer_(renderer) {}
  std::unique_ptr<eng::AudioEngine> makeAudio(const std::string& assetRoot) override;
  int run(eng::Engine& engine, eng::Application& app, const Script& script,
          const std::function<bool()>& exitRequested) override;

 private:
  Renderer renderer_;
};

}  // namespace frontend
