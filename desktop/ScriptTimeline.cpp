/*
 * Unrolls script commands into single steps on demand. next takes up a command, fixes its number
 * of steps with stepCount, then has stepOfCommand produce them by index, so those two functions
 * must agree on each command's length and layout. Touch and key commands put inputs at even
 * indexes and frames at odd ones.
 */
#include "desktop/ScriptTimeline.h"

#include <cmath>

namespace frontend {
namespace {

using K = ScriptCommand::Kind;

// How many steps a command takes; touch commands alternate an input and a frame.
int stepCount(const ScriptCommand& c, double frameInterval) {
  switch (c.kind) {
    // Rounding makes up for shortened decimals: at 1/60 s a wait of 0.0333 s is 1.998 intervals,
    // hence 2 frames.
    case K::Wait: return frameInterval > 0 ? int(std::lround(c.seconds / frameInterval)) : 0;
    case K::Tap: return 4;
    case K::Down:
    case K::Move:
    case K::Up:
    case K::KeyBack: return 2;
    // Down, the moves and up, each followed by a frame: 3 moves make 2 * 3 + 4 = 10 steps.
    case K::Drag: return 2 * c.moves + 4;
    case K::Background:
    case K::Foreground:
    case K::Screenshot: return 1;
  }
  return 0;
}

ScriptStep stepOf(ScriptStep::Kind kind) {
  ScriptStep s;
  s.kind = kind;
  return s;
}

}  // namespace

ScriptStep ScriptTimeline::touch(eng::TouchPhase phase, eng::Vec2 p) {
  // Moved and Ended carry the id of the latest Began, so it goes up only here.
  if (phase == eng::TouchPhase::Began) ++touchId_;
  ScriptStep s = stepOf(ScriptStep::Kind::Touch);
  s.phase = phase;
  s.touchId = touchId_;
  s.point = p;
  return s;
}

ScriptStep ScriptTimeline::stepOfCommand(const ScriptCommand& c, int index) {
  using S = ScriptStep::Kind;
  using P = eng::TouchPhase;
  if (c.kind == K::Wait || index % 2 == 1) return stepOf(S::Frame);
  switch (c.kind) {
    case K::Tap: return touch(index == 0 ? P::Began : P::Ended, c.a);
    case K::Down: return touch(P::Began, c.a);
    case K::Move: return touch(P::Moved, c.a);
    case K::Up: return touch(P::Ended, c.a);
    case K::Drag: {
      const int k = index / 2;  // 0 down, 1..moves the moves, then up
      if (k == 0) return touch(P::Began, c.a);
      if (k > c.moves) return touch(P::Ended, c.b);
      // With 4 moves, k = 1 lies a quarter of the way along and k = 4 the whole way, so the up
      // that follows adds no further travel.
      return touch(P::Moved, c.a + (c.b - c.a) * (float(k) / float(c.moves)));
    }
    case K::KeyBack: return stepOf(S::KeyBack);
    case K::Background: return stepOf(S::Background);
    case K::Foreground: return stepOf(S::Foreground);
    case K::Screenshot: {
      ScriptStep s = stepOf(S::Screenshot);
      s.file = c.file;
      return s;
    }
    case K::Wait: break;
  }
  return stepOf(S::Frame);
}

ScriptStep ScriptTimeline::next(double frameInterval) {
  bool starting = false;
  while (pending_ == 0) {  // a wait of zero frames takes no step at all
    if (command_ >= script_.commands.size()) return stepOf(ScriptStep::Kind::End);
    pending_ = stepCount(script_.commands[command_++], frameInterval);
    index_ = 0;
    starting = true;
  }
  // command_ already counts the current command as started, hence the - 1.
  ScriptStep step = stepOfCommand(script_.commands[command_ - 1], index_++);
  --pending_;
  step.commandStart = starting;
  return step;
}

}  // namespace frontend
