// The level selection: locks, pulses, choosing a level, Home and the back key.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/GameGlobals.h"
#include "screens/Level_Screen.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;

namespace {
// These tests open the level selection with a chosen progress and check which cards are locked,
// which one pulses, and where taps and the back key lead. Progress travels in the Level global,
// which is set before the scene is created because the cards take their state from it. Entry 0 of
// the card points is filler, so that an index is a card's number.
constexpr eng::Vec2 kCards[6] = {{}, {190, 414}, {515, 293}, {809, 468}, {189, 155}, {810, 130}};

// The menu comes first so that the game is fully started; only then is Level set and the selection
// built anew from it. The returned pointer is good only while that scene is running.
game::Level_Screen* openSelectionWithProgress(GameHarness& game, int level) {
  game.goToMainMenu();
  Level = level;
  game.engine().director().replaceScene(game::Level_Screen::createScene(*game.app().context()), 0.5f);
  game.waitForScene("Level_Screen");
  return game.layer<game::Level_Screen>();
}
}  // namespace

// One progress value with the row of cards it should give. Progress n opens cards 1 to n + 1 and
// makes card n + 1 pulse: 3 gives "oooox" and "...p.". From 5 on, all five are open and none
// pulses.
struct LockCase {
  int level;
  std::string open;     // one char per card 1..5: 'o' open, 'x' locked
  std::string pulsing;  // 'p' pulsing, '.' still
};

class LevelLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(LevelLocks, OpenCardsAndThePulseFollowTheProgress) {
  GameHarness game;
  const LockCase c = GetParam();
  auto* selection = openSelectionWithProgress(game, c.level);
  std::string open, pulsing;
  for (int k = 1; k <= 5; ++k) {
    // A visible lock means a closed card. Gathering the row into a string lets one failure show
    // all five cards together.
    open += selection->Ls_Lock[k]->isVisible() ? 'x' : 'o';
    pulsing += selection->Ls_Lvl[k]->getNumberOfRunningActions() > 0 ? 'p' : '.';
  }
  EXPECT_EQ(open, c.open);
  EXPECT_EQ(pulsing, c.pulsing);
}

// Progress 0 and 5 are the two ends, and 9 checks that a value past the last card neither locks
// nor pulses anything.
INSTANTIATE_TEST_SUITE_P(Progress, LevelLocks,
                         ::testing::Values(LockCase{0, "oxxxx", "p...."}, LockCase{1, "ooxxx", ".p..."},
                                           LockCase{3, "oooox", "...p."}, LockCase{5, "ooooo", "....."},
                                           LockCase{9, "ooooo", "....."}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelScreen, LockedCardsDoNothing) {
  GameHarness game;
  openSelectionWithProgress(game, 0);
  const size_t from = game.mark();
  for (int k = 2; k <= 5; ++k) game.driver().tap(kCards[k]);
  game.driver().wait(1);
  // rfind with position 0 tests for a prefix. Touches on locked cards are still logged, so those
  // lines are allowed, but a sound or a scene change is not.
  for (const auto& line : game.lines(from)) EXPECT_EQ(line.rfind("log: Ls_Lvl[", 0), 0u) << line;
  EXPECT_EQ(game.sceneName(), "Level_Screen");
}

TEST(LevelScreen, OnlyTheFirstOfTwoQuickTapsCountsAndTheLevelOpensDirectly) {
  GameHarness game;
  // Progress 2 opens cards 1 to 3, so both taps land on open cards and only the lock-out after the
  // first can stop the second.
  openSelectionWithProgress(game, 2);
  const size_t from = game.mark();
  game.driver().tap(kCards[2]);
  game.driver().tap(kCards[1]);
  EXPECT_EQ(game.layer<game::Level_Screen>()->Sel_Level, 2);
  game.driver().wait(0.5);
  const auto lines = game.lines(from);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "sound: Sel_lvl.mp3"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "scene: View2"), 1);
  // Opening a level from here has to skip the advert and loading screen that Play goes through on
  // the main menu.
  for (const auto& l : lines) {
    EXPECT_NE(l, "host: showFullScreenAd");
    EXPECT_NE(l, "scene: LoadingScreen");
  }
}

TEST(LevelScreen, HomeAndBackKeyGoStraightToTheMenuWithoutRestartingTheMusic) {
  // Each way back gets its own harness, so the second run doesn't start from what the first left
  // behind.
  for (const bool useBackKey : {false, true}) {
    GameHarness game;
    openSelectionWithProgress(game, 0);
    const size_t from = game.mark();
    if (useBackKey) game.driver().keyBack();
    else game.driver().tap({45, 624});
    EXPECT_EQ(game.sceneName(), "HelloWorld");
    for (const auto& l : game.lines(from)) {
      EXPECT_NE(l, "music: play World Goes Round.mp3");
      EXPECT_NE(l, "scene: LoadingScreen");
    }
  }
}

TEST(LevelScreen, LevelsBackKeyReturnsToTheSelection) {
  GameHarness game;
  game.openLevel(1);
  ASSERT_EQ(game.sceneName(), "View1");
  game.driver().keyBack();
  EXPECT_TRUE(game.waitForScene("Level_Screen", 1));
}
