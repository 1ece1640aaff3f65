/*
 * Plays the real game in an SDL window and checks it in two ways. The first test gives the same
 * script to the window and to the headless front end, one after the other, and compares what they
 * leave on disk. The second builds the engine and the game itself and sends SDL events from a hook
 * called with the frame number, one step at a time, noting what the game did to check it after the
 * run. Several games thus run in one process, so the game's globals are reset before each.
 */
#ifdef TARNWICK_WITH_SDL
// The window front end on a private virtual X server, in real time: a script ends on the same
// frame as headless, and the mouse, the window's size and its visibility reach the game.

#include "support/Files.h"
#include "desktop/WindowFrontEnd.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/GameApplication.h"
#include "desktop/GameRun.h"
#include "desktop/HeadlessFrontEnd.h"
#include "desktop/VirtualDisplay.h"
#include "engine/render/Png.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/TraceWriter.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"

#ifndef TARNWICK_TEST_ASSETS
// Used when the build names no asset folder; the path is relative to the working directory.
#define TARNWICK_TEST_ASSETS "assets"
#endif

namespace {

using testing_support::TempDir;
using testing_support::VirtualDisplay;

using testing_support::readFile;
using testing_support::readPng;

// The display is a member, so each test has its own X server, already running when `SetUp` looks
// at it and stopped after `TearDown`.
class WindowFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no virtual display: " << display_.error();
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // the SDL backend runs, with or without a sound card
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

  // One run of the game as main.cpp makes it, with a fresh data directory.
  int play(frontend::FrontEnd& frontEnd, const std::string& script, const std::string& name) {
    // Both runs of a comparison share this process, and the second must not see what the first
    // left in the globals.
    game::resetGlobalsForNewProcess();
    frontend::Options options;
    options.assets = TARNWICK_TEST_ASSETS;
    // `name` keeps the files of the runs apart, so the second run doesn't find the progress saved
    // by the first.
    options.data = dir_.path() + name + "-data/";
    options.trace = dir_.path() + name + ".trace";
    std::istringstream in(script);
    return frontend::runGame(options, frontend::parseScript(in), frontEnd);
  }

  VirtualDisplay display_;
  TempDir dir_;
};

TEST_F(WindowFrontEndTest, AScriptEndsOnTheSameScreenshotsAndTraceAsHeadless) {
  // Through the main menu to the level selection, then into level 1.
  auto script = [&](const std::string& name) {
    // Only the screenshot names depend on `name`; the steps and times are the same for both front
    // ends.
    return "wait 11\n tap 533 473\n wait 11.5\n screenshot " + dir_.path() + name + "-selection.png\n" +
           " tap 190 414\n wait 1.5\n screenshot " + dir_.path() + name + "-level1.png\n";
  };
  std::string error;
  auto window = frontend::WindowFrontEnd::open({1024, 768}, frontend::Renderer::Software, &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_EQ(play(*window, script("window"), "window"), 0);
  // The window is closed before the headless run, so that run stands on its own.
  window.reset();
  frontend::HeadlessFrontEnd headless;
  EXPECT_EQ(play(headless, script("headless"), "headless"), 0);

  const std::string trace = readFile(dir_.path() + "window.trace");
  // Two runs stuck in the menu would also match; this shows that level 1 was reached.
  EXPECT_NE(trace.find("scene: View1"), std::string::npos) << trace;
  // Compared whole, so nothing in a trace may depend on real time or on the names of the files.
  EXPECT_EQ(trace, readFile(dir_.path() + "headless.trace"));
  for (const char* shot : {"-selection.png", "-level1.png"}) {
    const eng::Image a = readPng(dir_.path() + "window" + shot), b = readPng(dir_.path() + "headless" + shot);
    // Pins the screenshots to the window's size before their pixels are compared.
    ASSERT_EQ(a.width, 1024) << shot;
    ASSERT_EQ(a.height, 768) << shot;
    EXPECT_EQ(b.width, a.width);
    EXPECT_TRUE(a.pixels == b.pixels) << shot << " differs";
  }
}

// SDL measures y from the top of the window, while the game's points count from the bottom, so
// callers convert.
SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Everything else stays zero, including the window id.
SDL_Event windowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

TEST_F(WindowFrontEndTest, MouseResizeAndVisibilityReachTheGame) {
  std::string error;
  auto window = frontend::WindowFrontEnd::open({1024, 768}, frontend::Renderer::Software, &error);
  ASSERT_NE(window, nullptr) << error;
  game::resetGlobalsForNewProcess();
  eng::TraceRecorder trace;
  // Installed before the engine is built, so that sounds from the very start are recorded.
  eng::TraceSink* previous = eng::setTraceSink(&trace);
  eng::EngineOptions options;
  options.assetRoot = TARNWICK_TEST_ASSETS;
  options.dataDirectory = dir_.path();
  auto engine = std::make_unique<eng::Engine>(options, window->makeAudio(options.assetRoot));
  game::TraceHost host;
  game::GameApplication app(host);
  eng::Director& director = engine->director();

  // Each step waits for its moment (a frame count, or what the step before it caused), so a
  // slow machine only makes the run longer.
  eng::Size menuSize, loadingSize, sizeAfterResize;
  std::string sceneAfterTap;
  // Starts as true, the wrong answer, so the check below fails if the step that sets it never
  // runs.
  bool animatingWhileHidden = true;
  int step = 0;
  // `mark` is the frame of the last event that later steps count from; not every step moves it.
  uint64_t mark = 0, quitFrame = 0;
  // SDL copies the event into its queue, so the address of a parameter will do.
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  // A step that returns is tried again on the next frame; one that breaks is done, and `step`
  // moves on.
  window->setFrameHook([&](uint64_t frame) {
    switch (step) {
      case 0:  // the main menu takes touches from about 11 s on
        // 660 frames are 11 s at 60 a second, the same wait as in the script above.
        if (frame < 660) return;
        menuSize = director.getRunningScene()->getContentSize();
        window->window().resize({800, 600});
        break;
      case 1:
        // Goes on once the new size has arrived. Frame 1200 is the way out, so a resize that never
        // comes fails a check instead of hanging the test.
        if (!(director.getVisibleSize() == eng::Size{800, 600}) && frame < 1200) return;
        sizeAfterResize = director.getVisibleSize();
        // Play sits at (533, 473) points from the lower-left: 127 from the top of an 800 × 600 window.
        push(mouseButton(SDL_MOUSEBUTTONDOWN, 533, 600 - 473));
        mark = frame;
        break;
      case 2:
        // Press and release are kept two frames apart, so the game sees them in different frames.
        if (frame < mark + 2) return;
        push(mouseButton(SDL_MOUSEBUTTONUP, 533, 600 - 473));
        break;
      case 3:
        // Still counted from the press, since the release didn't move `mark`.
        if (frame < mark + 30) return;
        sceneAfterTap = director.getRunningScene()->name();
        loadingSize = director.getRunningScene()->getContentSize();
        push(windowEvent(SDL_WINDOWEVENT_HIDDEN));
        mark = frame;
        break;
      case 4:
        // Gives the hiding 20 frames to take effect. The hook has to keep being called while the
        // window is hidden, or the run would stay here.
        if (frame < mark + 20) return;
        animatingWhileHidden = director.isAnimating();
        push(windowEvent(SDL_WINDOWEVENT_SHOWN));
        break;
      case 5: {
        // Counted from the hiding, which leaves about 20 frames after the window was shown again.
        if (frame < mark + 40) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
        quitFrame = frame;
        break;
      }
      // Reached after the quit event, while the run winds down; returning keeps `step` at 6.
      default: return;
    }
    ++step;
  });
  EXPECT_EQ(window->run(*engine, app, {}, [&host] { return host.exitRequested(); }), 0);
  // All six steps ran, so none of the values checked below is a leftover initial one.
  EXPECT_EQ(step, 6);
  // The event is handled a little after it is queued, hence the few frames of grace.
  EXPECT_LE(director.getFrameCount(), quitFrame + 8) << "closing the window ends the run";

  EXPECT_EQ(menuSize, (eng::Size{1024, 768}));
  EXPECT_EQ(sizeAfterResize, (eng::Size{800, 600}));
  EXPECT_EQ(sceneAfterTap, "LoadingScreen");
  EXPECT_EQ(loadingSize, (eng::Size{800, 600})) << "a scene built after the resize uses the new size";
  EXPECT_FALSE(animatingWhileHidden);
  EXPECT_TRUE(director.isAnimating());
  const auto sounds = trace.of("sound");
  // The button's sound shows that the tap landed on Play.
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Play_sound.mp3"), sounds.end());
  const auto music = trace.of("music");
  auto pause = std::find(music.begin(), music.end(), "pause");
  ASSERT_NE(pause, music.end());
  // Searched from the pause onwards, so a resume that came earlier doesn't count.
  EXPECT_NE(std::find(pause, music.end(), "resume"), music.end());

  // `director` belongs to the engine, so this waits until the last check. The recorder is still
  // installed here and catches whatever the engine traces while it shuts down.
  engine.reset();
  eng::setTraceSink(previous);
}

}  // namespace
#endif
