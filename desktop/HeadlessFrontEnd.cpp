#include "desktop/HeadlessFrontEnd.h"

#include "desktop/ScriptRunner.h"
#include "engine/runtime/HeadlessDriver.h"

namespace frontend {

std::unique_ptr<eng::AudioEngine> HeadlessFrontEnd::makeAudio(const std::string&) { return eng::makeRecordingAudio(); }

int HeadlessFrontEnd::run(eng::Engine& engine, eng::Application& app, const Script& script,
                          const std::function<bool()>& exitRequested) {
  eng::HeadlessDriver driver(engine, &app);
  driver.setFrameObserver(frameObserver_);
  driver.launch();
  return runScript(script, driver, exitRequested) ? 0 : 1;
}

}  // namespace frontend
