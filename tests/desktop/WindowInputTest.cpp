/*
 * Builds SDL events in memory, passes them through a WindowInput and compares the actions that
 * come out, written as short strings, with what the game should see. Events go in through
 * translate(), which may give no action; visibility is read separately with settleVisibility()
 * after a batch of events. The object keeps the held touch, the window geometry and the visibility
 * between calls, so the order of events matters and each test starts with its own. Window y runs
 * down and game y runs up, hence the flipped numbers.
 */
#ifdef TARNWICK_WITH_SDL
#include "desktop/WindowInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontend::WindowAction;
using frontend::WindowInput;

// Value-initialising the event zeroes the fields not set here, so no test depends on leftover
// memory.
SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event down(int x, int y, Uint8 which = SDL_BUTTON_LEFT) { return button(SDL_MOUSEBUTTONDOWN, x, y, which); }
SDL_Event up(int x, int y, Uint8 which = SDL_BUTTON_LEFT) { return button(SDL_MOUSEBUTTONUP, x, y, which); }
SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}
SDL_Event window(Uint8 event, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

// What the game sees, one word per action: "began 1 (10,758)", "back", "quit", "size 800x600".
std::string describe(const WindowAction& a) {
  using K = WindowAction::Kind;
  using P = eng::TouchPhase;
  switch (a.kind) {
    case K::Touch: {
      const char* phase = a.phase == P::Began ? "began" : a.phase == P::Moved ? "moved" : a.phase == P::Ended ? "ended" : "cancelled";
      char text[96];
      std::snprintf(text, sizeof text, "%s %d (%g,%g)", phase, a.touchId, a.point.x, a.point.y);
      return text;
    }
    case K::BackKey: return "back";
    case K::Quit: return "quit";
    case K::Resized: return "size " + std::to_string(int(a.size.width)) + "x" + std::to_string(int(a.size.height));
  }
  return "?";
}

// Events without an action leave no entry, so an empty list means the game saw nothing. The input
// is taken by reference, letting a later call go on from the state of an earlier one.
std::vector<std::string> play(WindowInput& input, const std::vector<SDL_Event>& events) {
  std::vector<std::string> seen;
  for (const SDL_Event& e : events)
    if (auto a = input.translate(e)) seen.push_back(describe(*a));
  return seen;
}

// Before any setGeometry() call y is flipped over a height of 768: 10 becomes 768 - 10 = 758. The
// touch id goes up with each new press. A focus loss carries no position, so the cancelled touch
// is reported at its remembered point, and the release that follows gives nothing.
TEST(WindowInput, TheLeftButtonIsTheFinger) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> game;
  } cases[] = {
      {"a press, a drag and a release, y flipped",
       {down(10, 10), motion(20, 30), motion(25, 35), up(25, 35)},
       {"began 1 (10,758)", "moved 1 (20,738)", "moved 1 (25,733)", "ended 1 (25,733)"}},
      {"no moves without a press", {motion(5, 5), motion(6, 6)}, {}},
      {"no moves after the release", {down(1, 1), up(1, 1), motion(2, 2)}, {"began 1 (1,767)", "ended 1 (1,767)"}},
      {"each press is a new touch", {down(0, 0), up(0, 0), down(0, 768), up(0, 768)},
       {"began 1 (0,768)", "ended 1 (0,768)", "began 2 (0,0)", "ended 2 (0,0)"}},
      {"other buttons are nothing", {down(5, 5, SDL_BUTTON_RIGHT), motion(6, 6), up(6, 6, SDL_BUTTON_RIGHT)}, {}},
      {"a right click during a press ends nothing",
       {down(5, 5), down(6, 6, SDL_BUTTON_RIGHT), up(6, 6, SDL_BUTTON_RIGHT), up(7, 7)},
       {"began 1 (5,763)", "ended 1 (7,761)"}},
      {"a release whose press began elsewhere is nothing", {up(5, 5)}, {}},
      {"a second press while held is nothing", {down(5, 5), down(6, 6), up(7, 7)}, {"began 1 (5,763)", "ended 1 (7,761)"}},
      {"losing the focus while held cancels the touch", {down(5, 5), window(SDL_WINDOWEVENT_FOCUS_LOST), motion(8, 8), up(8, 8)},
       {"began 1 (5,763)", "cancelled 1 (5,763)"}},
      {"minimising while held cancels the touch", {down(5, 5), window(SDL_WINDOWEVENT_MINIMIZED)},
       {"began 1 (5,763)", "cancelled 1 (5,763)"}},
  };
  for (const Case& c : cases) {
    // A new input per case restarts the ids at 1.
    WindowInput input;
    EXPECT_EQ(play(input, c.events), c.game) << c.what;
  }
}

TEST(WindowInput, EscapeAndBackspaceAreTheBackKeyOnRelease) {
  WindowInput input;
  EXPECT_EQ(play(input, {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_BACKSPACE),
                         key(SDL_KEYUP, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_a),
                         key(SDL_KEYUP, SDLK_RETURN)}),
            (std::vector<std::string>{"back", "back", "back"}));
}

// Closing can arrive as a window event and as SDL_QUIT; each gives its own quit, so two may reach
// the game.
TEST(WindowInput, ClosingQuitsAndResizingIsReported) {
  WindowInput input;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(play(input, {window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), window(SDL_WINDOWEVENT_CLOSE), quit}),
            (std::vector<std::string>{"size 800x600", "quit", "quit"}));
}

TEST(WindowInput, PointsFollowTheFrameStretchedOverTheWindow) {
  WindowInput input;
  // A 1024 × 768 frame shown in a window twice as large.
  input.setGeometry({2048, 1536}, {1024, 768});
  // The frame is half the window's size: (1066, 590) halves to (533, 295), and 768 - 295 = 473.
  EXPECT_EQ(play(input, {down(1066, 590), up(2048, 0)}), (std::vector<std::string>{"began 1 (533,473)", "ended 1 (1024,768)"}));
  // A resize updates the window side of the mapping.
  play(input, {window(SDL_WINDOWEVENT_SIZE_CHANGED, 512, 384)});
  // 512 window pixels now span 1024 points, so x 256 doubles to 512.
  EXPECT_EQ(input.toPoint(256, 0), (eng::Vec2{512, 768}));
  // A minimised window may report no size at all: points stay finite.
  input.setGeometry({0, 0}, {1024, 768});
  // With a zero size the scale falls back to 1: x stays 10 and y is 768 - 10.
  EXPECT_EQ(input.toPoint(10, 10), (eng::Vec2{10, 758}));
}

TEST(WindowInput, VisibilitySettlesOncePerChange) {
  using V = WindowInput::Visibility;
  // One input serves all the steps, since each expected value is a change from where the step
  // before settled. Hidden and shown in one batch cancel out because only the state at settling
  // counts.
  WindowInput input;
  struct Step {
    std::vector<Uint8> events;
    V settled;
  } steps[] = {
      {{}, V::Unchanged},
      {{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, V::Unchanged},  // a window being mapped
      {{SDL_WINDOWEVENT_MINIMIZED}, V::Background},
      {{SDL_WINDOWEVENT_HIDDEN}, V::Unchanged},  // still away
      {{SDL_WINDOWEVENT_RESTORED}, V::Foreground},
      {{SDL_WINDOWEVENT_EXPOSED}, V::Unchanged},
      {{SDL_WINDOWEVENT_HIDDEN}, V::Background},
      {{SDL_WINDOWEVENT_SHOWN}, V::Foreground},
  };
  int n = 0;
  for (const Step& s : steps) {
    for (Uint8 e : s.events) input.translate(window(e));
    EXPECT_EQ(input.settleVisibility(), s.settled) << "step " << n;
    ++n;
  }
}

}  // namespace
#endif
