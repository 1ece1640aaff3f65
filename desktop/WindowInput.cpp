/*
 * Keeps a small state machine that turns SDL events into at most one game action apiece.
 * translate() picks out the events that matter and sends presses, moves and releases through
 * touch(), which holds the state of the one press that can be down. Losing focus or being hidden
 * cancels that press. Hiding and showing only set a flag, which settleVisibility() compares with
 * what it last reported. Mouse positions are mapped with the sizes from setGeometry(), so these
 * must be current before events are translated.
 */
#include "desktop/WindowInput.h"

namespace frontend {
namespace {
WindowAction actionOf(WindowAction::Kind kind) {
  WindowAction a;
  a.kind = kind;
  return a;
}
}  // namespace

void WindowInput::setGeometry(eng::Size window, eng::Size view) {
  window_ = window;
  view_ = view;
}

// With a 2048 × 1536 window over a 1024 × 768 view both scales are 0.5, so (512, 384) becomes
// (256, 768 - 192 = 576).
eng::Vec2 WindowInput::toPoint(int x, int y) const {
  // A minimised window may report a zero size; the frame is then shown unscaled.
  const float sx = window_.width > 0 ? view_.width / window_.width : 1;
  const float sy = window_.height > 0 ? view_.height / window_.height : 1;
  return {float(x) * sx, view_.height - float(y) * sy};
}

std::optional<WindowAction> WindowInput::touch(eng::TouchPhase phase, eng::Vec2 point) {
  // The id grows only when a press begins, so its moves and its end or cancel carry the same one.
  if (phase == eng::TouchPhase::Began) ++touchId_;
  pressed_ = phase == eng::TouchPhase::Began || phase == eng::TouchPhase::Moved;
  last_ = point;
  WindowAction a = actionOf(WindowAction::Kind::Touch);
  a.phase = phase;
  a.touchId = touchId_;
  a.point = point;
  return a;
}

std::optional<WindowAction> WindowInput::windowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: return actionOf(WindowAction::Kind::Quit);
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // Later events in the same batch are mapped with the new size; view_ stays as it was until
      // setGeometry().
      window_ = {float(e.data1), float(e.data2)};
      WindowAction a = actionOf(WindowAction::Kind::Resized);
      a.size = window_;
      return a;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      hidden_ = true;
      // The button-up will go to whoever is in front now: the press ends here.
      if (pressed_) return touch(eng::TouchPhase::Cancelled, last_);
      return std::nullopt;
    // Losing focus ends the press but leaves hidden_ alone, so it doesn't count as going to the
    // background.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (pressed_) return touch(eng::TouchPhase::Cancelled, last_);
      return std::nullopt;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_EXPOSED: hidden_ = false; return std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<WindowAction> WindowInput::translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return actionOf(WindowAction::Kind::Quit);
    case SDL_WINDOWEVENT: return windowEvent(event.window);
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || pressed_) return std::nullopt;
      return touch(eng::TouchPhase::Began, toPoint(event.button.x, event.button.y));
    case SDL_MOUSEMOTION:
      if (!pressed_) return std::nullopt;
      return touch(eng::TouchPhase::Moved, toPoint(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONUP:
      // After a cancel pressed_ is already false, so the late button-up is dropped and the press
      // ends only once.
      if (event.button.button != SDL_BUTTON_LEFT || !pressed_) return std::nullopt;
      return touch(eng::TouchPhase::Ended, toPoint(event.button.x, event.button.y));
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) return actionOf(WindowAction::Kind::BackKey);
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

WindowInput::Visibility WindowInput::settleVisibility() {
  // A hide and a show between two calls leave both flags equal, and nothing is reported.
  if (hidden_ == reportedHidden_) return Visibility::Unchanged;
  reportedHidden_ = hidden_;
  return hidden_ ? Visibility::Background : Visibility::Foreground;
}

}  // namespace frontend
