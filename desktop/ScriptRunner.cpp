/*
 * Maps each script command to one call on the headless driver, in order, asking for a stop before
 * each.
 */
#include "desktop/ScriptRunner.h"

namespace frontend {

bool runScript(const Script& script, eng::HeadlessDriver& driver, const std::function<bool()>& stop) {
  using K = ScriptCommand::Kind;
  bool ok = true;
  for (const ScriptCommand& c : script.commands) {
    // An early stop is not a failure: the result still tells only whether the screenshots taken
    // were written.
    if (stop && stop()) break;
    switch (c.kind) {
      case K::Wait: driver.wait(c.seconds); break;
      case K::Tap: driver.tap(c.a); break;
      case K::Down: driver.touchDown(c.a); break;
      case K::Move: driver.touchMove(c.a); break;
      case K::Up: driver.touchUp(c.a); break;
      case K::Drag: driver.drag(c.a, c.b, c.moves); break;
      case K::KeyBack: driver.keyBack(); break;
      case K::Background: driver.background(); break;
      case K::Foreground: driver.foreground(); break;
      // Saving comes before the test of ok, so later screenshots are still taken after one fails.
      case K::Screenshot: ok = driver.saveScreenshot(c.file) && ok; break;
    }
  }
  return ok;
}

}  // namespace frontend
