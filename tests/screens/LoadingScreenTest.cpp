// The loading screen: its label, its timing and the router.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/GameGlobals.h"
#include "screens/LoadingScreen.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;

// Steps one frame at a time and records the label only when its text changes, so `shown` holds the
// sequence of texts rather than one entry per frame.
TEST(LoadingScreen, LabelShowsTwoBlanksFirstThenOneAndNeverAHundred) {
  GameHarness game;
  auto* loading = game.layer<game::LoadingScreen>();
  ASSERT_NE(loading, nullptr);
  std::vector<std::string> shown{loading->Load_Label->getString()};
  // The cap of 660 frames lies past frame 607, where the menu takes over, so a screen that never
  // moves on fails the checks below instead of looping forever.
  for (int frame = 0; frame < 11 * 60 && game.sceneName() == "LoadingScreen"; ++frame) {
    game.driver().frames(1);
    // The layer is fetched anew after each frame, because the cast gives null once another scene
    // is running.
    if (auto* l = game.layer<game::LoadingScreen>(); l && l->Load_Label->getString() != shown.back())
      shown.push_back(l->Load_Label->getString());
  }
  // The starting text with two blanks, then 0 to 99 with one blank: 1 + 100 = 101 entries.
  ASSERT_EQ(shown.size(), 101u);
  EXPECT_EQ(shown[0], "0  %");
  EXPECT_EQ(shown[1], "0 %");
  EXPECT_EQ(shown[2], "1 %");
  EXPECT_EQ(shown.back(), "99 %");
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "100 %"), 0);
}

TEST(LoadingScreen, TouchesOnlyLogMovesAndDoNotChangeTheTiming) {
  GameHarness game;
  // Two moves put the finger at (200, 150) and then (300, 200), the two log lines looked for
  // below.
  game.driver().drag({100, 100}, {300, 200}, 2);
  game.driver().tap({533, 473});
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  const auto logs = game.trace().of("log");
  EXPECT_NE(std::find(logs.begin(), logs.end(), "200 150"), logs.end());
  EXPECT_NE(std::find(logs.begin(), logs.end(), "300 200"), logs.end());
  // The router still fires 101 ticks of 0.1 s after the start: the menu starts at frame 607.
  game.driver().frames(607 - int(game.engine().director().getFrameCount()) - 1);
  // The touches used up frames of their own, hence the subtraction of the current count; this is
  // frame 606, the last one before the change.
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  game.driver().frames(1);
  EXPECT_EQ(game.sceneName(), "HelloWorld");
}

struct RouteCase {
  int selector;
  const char* scene;
  bool startsMusic;
};

class LoadingRouter : public ::testing::TestWithParam<RouteCase> {};

TEST_P(LoadingRouter, RoutesOnTheSelectorAfterTenSeconds) {
  GameHarness game;
  game.goToMainMenu();
  const RouteCase c = GetParam();
  // Set after the launch has reached the menu, so it steers only the second loading screen.
  SEL_LVL = c.selector;
  auto* context = game.app().context();
  game.engine().director().replaceScene(game::LoadingScreen::createScene(*context), 0.5f);
  // Music lines from the launch's own trip to the menu come before this mark and do not count.
  const size_t from = game.mark();
  // 101 ticks of 0.1 s end at 10.1 s, between the checks at 10.0 s and 10.2 s.
  game.driver().wait(10.0);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  game.driver().wait(0.2);
  EXPECT_EQ(game.sceneName(), c.scene);
  const auto music = game.lines(from);
  const bool played = std::find(music.begin(), music.end(), "music: play World Goes Round.mp3") != music.end();
  EXPECT_EQ(played, c.startsMusic);
}

INSTANTIATE_TEST_SUITE_P(EverySelector, LoadingRouter,
                         ::testing::Values(RouteCase{0, "HelloWorld", true}, RouteCase{1, "Level_Screen", false},
                                           RouteCase{2, "View1", false}, RouteCase{3, "View2", false},
                                           RouteCase{4, "View3", false}, RouteCase{5, "View4", false},
                                           RouteCase{6, "View5", false}, RouteCase{7, "HelloWorld", true},
                                           RouteCase{-1, "HelloWorld", true}),
                         [](const auto& info) {
                           // GoogleTest names take only letters, digits and underscores, so -1
                           // becomes "minus1_HelloWorld"; the leading selector keeps the rows that
                           // share a scene distinct.
                           const int v = info.param.selector;
                           return (v < 0 ? "minus" + std::to_string(-v) : std::to_string(v)) + "_" + info.param.scene;
                         });

TEST(LoadingScreen, MusicStartsOncePerLaunchOnTheWayToTheMenu) {
  GameHarness game;
  game.goToLevelSelection();
  game.driver().tap({45, 624});  // Home: straight to the menu
  game.waitForScene("HelloWorld");
  game.driver().tap({533, 473});
  game.waitForScene("Level_Screen");
  // Covers the whole trace since launch, in which the menu is reached twice: through the loading
  // screen, then by Home.
  const auto music = game.trace().of("music");
  EXPECT_EQ(std::count(music.begin(), music.end(), "play World Goes Round.mp3"), 1);
}
