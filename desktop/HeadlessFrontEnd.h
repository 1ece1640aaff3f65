#pragma once
// Runs the game with nothing shown: frames follow one another on a virtual clock and a script
// drives touches and time (eng::HeadlessDriver). Sound is silent and traced.

#include "desktop/FrontEnd.h"

namespace frontend {

class HeadlessFrontEnd : public FrontEnd {
 public:
  std::unique_ptr<eng::AudioEngine> makeAudio(const std::string& assetRoot) override;
  int run(eng::Engine& engine, eng::Application& app, const Script& script,
          const std::function<bool()>& exitRequested) override;
};

}  // namespace frontend
