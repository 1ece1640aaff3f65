#pragma once
// Plays a script on a running engine one frame at a time, for a front end whose own loop
// decides when a frame runs (the window, in real time). Inputs, background, foreground and
// screenshots between two frames are carried out at once; the caller ticks the director.

#include <functional>
#include <string>

#include "desktop/ScriptTimeline.h"

namespace eng {
class Application;
class Engine;
}  // namespace eng

namespace frontend {

class ScriptPlayer {
 public:
  // None of the arguments is owned; all must outlive the player. `exitRequested` may be empty.
  ScriptPlayer(const Script& script, eng::Engine& engine, eng::Application& app,
               std::function<bool()> exitRequested = {});

  // Carries out the steps before the script's next frame. Returns true when that frame is to
  // run now, false when the script is done or the game asked to close (checked at the start of
  // each command, as headless).
  bool playUntilFrame();

  // Whether every screenshot so far was written.
  bool screenshotsOk() const { return screenshotsOk_; }

  // The director's frame as the headless front end saves it: PNG at the visible size. Logs
  // and returns false when the file cannot be written.
  static bool saveScreenshot(eng::Engine& engine, const std::string& path);

 private:
  ScriptTimeline timeline_;
  eng::Engine& engine_;
  eng::Application& app_;
  std::function<bool()> exitRequested_;
  bool screenshotsOk_ = true;
};

}  // namespace frontend
