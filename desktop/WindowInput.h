#pragma once
// Turns the window's events into the game's input: the left mouse button is the finger (down,
// moved while held, up; the mouse moving with no button held is nothing), Escape, Backspace
// and the keyboard's back key are the back key on release, closing the window quits, and
// minimising or hiding it is going to the background.
//
// Pure bookkeeping over SDL's event structures: no window or display is needed, so tests feed
// it events they make themselves.

#include <SDL_events.h>

#include <optional>

#include "engine/base/Math.h"
#include "engine/runtime/Input.h"

namespace frontend {

struct WindowAction {
  enum class Kind { Touch, BackKey, Resized, Quit };
  Kind kind = Kind::Quit;
  eng::TouchPhase phase = eng::TouchPhase::Began;  // Touch
  int touchId = 0;                                 // Touch: a new id for every press, from 1
  eng::Vec2 point;                                 // Touch: points, origin bottom-left, y up
  eng::Size size;                                  // Resized: the window's new size
};

class WindowInput {
 public:
  // `window` is the window's size in window coordinates (the ones mouse events carry), `view`
  // the size in points of the frame shown stretched over it. Both default to 1024 × 768.
  void setGeometry(eng::Size window, eng::Size view);

  // What one event means to the game, if anything. A window whose size changed also updates
  // the window size used for the mapping.
  std::optional<WindowAction> translate(const SDL_Event& event);

  // Window systems send bursts of hide/show events (mapping a new window sends both), so
  // visibility is read once the pending events are handled: Background when the window has
  // become hidden or minimised since the last call, Foreground when it has come back.
  enum class Visibility { Unchanged, Background, Foreground };
  Visibility settleVisibility();

  bool pressed() const { return pressed_; }

  // A window coordinate (origin top-left, y down) as a point of the view (origin bottom-left).
  eng::Vec2 toPoint(int x, int y) const;

 private:
  std::optional<WindowAction> touch(eng::TouchPhase phase, eng::Vec2 point);
  std::optional<WindowAction> windowEvent(const SDL_WindowEvent& e);

  eng::Size window_{1024, 768};
  eng::Size view_{1024, 768};
  bool pressed_ = false;
  eng::Vec2 last_;  // where the held press is
  int touchId_ = 0;
  bool hidden_ = false;
  bool reportedHidden_ = false;
};

}  // namespace frontend
