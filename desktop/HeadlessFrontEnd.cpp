/*
 * Plays a script on the virtual clock of a HeadlessDriver, with recorded audio in place of sound.
 * run picks the draw backend, launches the application, and reports the script's result as 0 or 1.
 */
#include "desktop/HeadlessFrontEnd.h"

#include "desktop/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessDriver.h"
#ifdef TARNWICK_HAVE_GL
#include "desktop/OffscreenGpu.h"
#endif

namespace frontend {

std::unique_ptr<eng::AudioEngine> HeadlessFrontEnd::makeAudio(const std::string&) { return eng::makeRecordingAudio(); }

int HeadlessFrontEnd::run(eng::Engine& engine, eng::Application& app, const Script& script,
                          const std::function<bool()>& exitRequested) {
#ifdef TARNWICK_HAVE_GL
  // Declared before the driver so that it outlives it, and the engine has let go of the renderer
  // by the time this is destroyed. If open() gives null, no backend is set and drawing stays in
  // software.
  std::unique_ptr<OffscreenGpu> gpu;
  if (renderer_ == Renderer::Gpu) gpu = OffscreenGpu::open();
  if (gpu) engine.setDrawBackend(&gpu->renderer());
#else
  if (renderer_ == Renderer::Gpu) eng::log("GL: this build has no GPU renderer; drawing stays in software");
#endif
  eng::HeadlessDriver driver(engine, &app);
  driver.setFrameObserver(frameObserver_);
  driver.launch();
  const int status = runScript(script, driver, exitRequested) ? 0 : 1;
  engine.setDrawBackend(nullptr);  // the GPU's copies go with it
  return status;
}

}  // namespace frontend
