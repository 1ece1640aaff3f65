/*
 * Pulls steps from the timeline and carries them out on the engine and the application until one
 * is a frame, which is left for the caller to tick. Touches and keys are queued on the director,
 * while background, foreground and screenshot steps act during the call.
 */
#include "desktop/ScriptPlayer.h"

#include "engine/base/Log.h"
#include "engine/render/Png.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

namespace frontend {

ScriptPlayer::ScriptPlayer(const Script& script, eng::Engine& engine, eng::Application& app,
                           std::function<bool()> exitRequested)
    : timeline_(script), engine_(engine), app_(app), exitRequested_(std::move(exitRequested)) {}

bool ScriptPlayer::playUntilFrame() {
  using S = ScriptStep::Kind;
  eng::Director& director = engine_.director();
  for (;;) {
    // The interval is read afresh for each step, because a wait becomes a number of frames only
    // when it starts.
    const ScriptStep step = timeline_.next(director.getAnimationInterval());
    if (step.commandStart && exitRequested_ && exitRequested_()) return false;
    switch (step.kind) {
      case S::Touch: director.queueTouch(step.phase, step.touchId, step.point); break;
      case S::KeyBack: director.queueKeyRelease(eng::KeyCode::Back); break;
      case S::Background: app_.applicationDidEnterBackground(); break;
      case S::Foreground: app_.applicationWillEnterForeground(); break;
      // The save stands first in the &&, so an earlier failure does not keep later screenshots
      // from being written.
      case S::Screenshot: screenshotsOk_ = saveScreenshot(engine_, step.file) && screenshotsOk_; break;
      case S::Frame: return true;
      case S::End: return false;
    }
  }
}

bool ScriptPlayer::saveScreenshot(eng::Engine& engine, const std::string& path) {
  const eng::Size size = engine.director().getVisibleSize();
  eng::Image shot(int(size.width), int(size.height));
  engine.director().render(shot);
  std::string error;
  if (eng::writePng(path, shot, &error)) return true;
  eng::log("SCREENSHOT: cannot write %s: %s", path.c_str(), error.c_str());
  return false;
}

}  // namespace frontend
