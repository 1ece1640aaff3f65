#pragma once
// A script as a sequence of single steps, for a front end that cannot block inside a command:
// the window plays a script in real time, one frame whenever the clock says one is due.
//
// The steps are exactly what eng::HeadlessDriver does for the same command (its phases, touch
// ids, frame counts and drag points), so a script gives the same frames in a window as
// headless. Steps that are not frames (queue an input, background, foreground, screenshot)
// happen between the frames around them.

#include <cstddef>
#include <string>

#include "desktop/Script.h"
#include "engine/runtime/Input.h"

namespace frontend {

struct ScriptStep {
  enum class Kind { Touch, KeyBack, Background, Foreground, Screenshot, Frame, End };
  Kind kind = Kind::End;
  eng::TouchPhase phase = eng::TouchPhase::Began;  // Touch
  int touchId = 0;                                 // Touch: a new id for every Began, from 1
  eng::Vec2 point;                                 // Touch: screen points, origin bottom-left
  std::string file;                                // Screenshot
  // Whether this is the first step of a command (a front end checks for a requested exit
  // there, as the headless player does between commands).
  bool commandStart = false;
};

class ScriptTimeline {
 public:
  // `script` is not owned and must outlive the timeline; it must be free of errors.
  explicit ScriptTimeline(const Script& script) : script_(script) {}

  // The next step, End once the script is done (and ever after). `frameInterval` is the
  // director's frame interval in seconds now: a wait turns into frames when it starts.
  ScriptStep next(double frameInterval);
  bool finished() const { return command_ >= script_.commands.size() && pending_ == 0; }

 private:
  ScriptStep touch(eng::TouchPhase phase, eng::Vec2 p);
  ScriptStep stepOfCommand(const ScriptCommand& c, int index);

  const Script& script_;
  size_t command_ = 0;  // the next command to start
  int index_ = 0;       // the step within the current command
  int pending_ = 0;     // steps left in the current command
  int touchId_ = 0;
};

}  // namespace frontend
