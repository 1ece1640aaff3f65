// Start-up, stored progress and the recording of completed levels.

#include <gtest/gtest.h>

#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelTwoPlay.h"

using testing_support::GameHarness;

namespace {
// Keeps just the two progress lines, in logged order, so the tests need not know what else
// start-up logs.
std::vector<std::string> startupLogs(const GameHarness& game) {
  std::vector<std::string> out;
  for (const auto& line : game.lines())
    if (line.find("Get_Level===") != std::string::npos || line.find("Current_Level_Int===") != std::string::npos)
      out.push_back(line);
  return out;
}
}  // namespace

// Level counts the finished levels and Current_Level_Int is the one to play next, so a new store
// starts at 0 and 1. SEL_LVL 0 is what sends the first loading screen on to the main menu.
TEST(Startup, FirstLaunchWritesTheKeysThenReadsThem) {
  GameHarness game;
  EXPECT_EQ(game.trace().of("store"),
            (std::vector<std::string>{"isRunMoreThanOnce=true", "Get_Level=0", "Get_Current_Level=1"}));
  EXPECT_EQ(startupLogs(game), (std::vector<std::string>{
                                   "log: Get_Level============================================0",
                                   "log: Current_Level_Int========================================1"}));
  EXPECT_EQ(Level, 0);
  EXPECT_EQ(Current_Level_Int, 1);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  EXPECT_EQ(SEL_LVL, 0);
}

TEST(Startup, SecondLaunchWritesNothingAndShowsTheStoredProgress) {
  testing_support::TempDir data;
  {
    // The inner block destroys the first game before the second opens the same directory, as a
    // relaunch would.
    GameHarness first(data.path());
    game::recordCompletedLevel(first.engine().store(), 1);
    game::recordCompletedLevel(first.engine().store(), 2);
  }
  GameHarness second(data.path());
  EXPECT_TRUE(second.trace().of("store").empty());
  EXPECT_EQ(startupLogs(second), (std::vector<std::string>{
                                     "log: Get_Level============================================2",
                                     "log: Current_Level_Int========================================3"}));
  EXPECT_EQ(MUSIC, 1) << "the sound switch is not stored";
}

TEST(Startup, RecordingOnlyAdvancesTheNextLevelInOrder) {
  GameHarness game;
  eng::KeyValueStore& store = game.engine().store();
  // mark() notes where the recorded lines stand, so lines(before) gives what came after it and not
  // the start-up lines.
  const size_t before = game.mark();
  game::recordCompletedLevel(store, 3);  // entered out of order: nothing
  EXPECT_EQ(game.lines(before), std::vector<std::string>{});

  // An accepted level writes and logs the finished number, then the next one: 1, then 2.
  game::recordCompletedLevel(store, 1);
  EXPECT_EQ(game.lines(before), (std::vector<std::string>{"store: Get_Level=1", "log: 1", "store: Get_Current_Level=2",
                                                          "log: Current_Level_Int==================2"}));
  for (int n = 2; n <= 5; ++n) game::recordCompletedLevel(store, n);
  EXPECT_EQ(Level, 5);
  EXPECT_EQ(Current_Level_Int, 6);

  const size_t after = game.mark();
  // Level is 5 by now, so none of these is the next level and each call must leave the store
  // alone.
  for (int n = 1; n <= 5; ++n) game::recordCompletedLevel(store, n);
  EXPECT_EQ(game.lines(after), std::vector<std::string>{}) << "a replayed level writes nothing";
}

TEST(Startup, LostFirstLaunchKeyStartsOver) {
  testing_support::TempDir data;
  {
    GameHarness first(data.path());
    game::recordCompletedLevel(first.engine().store(), 1);
    // Only the flag is cleared; the store still holds Level 1 and current level 2. Getting 0 and 1
    // afterwards shows that the flag alone decides whether progress is reset.
    first.engine().store().setBool(game::kKeyRunMoreThanOnce, false);
    first.engine().store().flush();
  }
  GameHarness second(data.path());
  EXPECT_EQ(Level, 0);
  EXPECT_EQ(Current_Level_Int, 1);
}

TEST(Startup, BackgroundAndForegroundWithSoundOffStaySilent) {
  GameHarness game;
  game.goToMainMenu();
  game.driver().tap({966, 59});  // sound off
  ASSERT_EQ(MUSIC, 0);
  const size_t from = game.mark();
  game.driver().background();
  game.driver().wait(1);
  EXPECT_EQ(game.engine().director().getRunningScene()->name(), "HelloWorld");
  game.driver().foreground();
  game.driver().wait(0.5);
  EXPECT_EQ(game.lines(from),
            (std::vector<std::string>{"music: pause", "sound: pauseAll", "music: resume", "sound: resumeAll"}));
  // Coming back must resume the track at the muted volume, not at the 0.3 the menu uses with sound
  // on.
  EXPECT_EQ(game.engine().audio().getBackgroundMusicVolume(), 0.0f);
}

// The sponge's loop sounds in level 2 when the app is hidden: it is held with the music, and
// goes on with it when the app returns, the finger still on the sponge.
TEST(Startup, BackgroundHoldsAPlayingEffectWithTheMusicAndForegroundLetsItGoOn) {
  namespace level2 = testing_support::level2;
  GameHarness game;
  level2::enter(game);
  level2::takeTool(game, game::View2::kBrush);
  level2::sweepBrush(game, 410, 440);
  // The loop has to be sounding before the app is hidden, or the rest would pass without testing
  // anything.
  ASSERT_EQ(level2::view(game)->Sponge_Sound_On, 1);
  const size_t from = game.mark();
  game.driver().background();
  game.driver().wait(1);
  game.driver().foreground();
  game.driver().wait(0.2);
  // No new play line may appear: the loop is paused and resumed, not stopped and started again.
  EXPECT_EQ(game.lines(from),
            (std::vector<std::string>{"music: pause", "sound: pauseAll", "music: resume", "sound: resumeAll"}));
  EXPECT_EQ(level2::view(game)->Sponge_Sound_On, 1) << "still the same loop";
}

TEST(Startup, BackgroundStopsTheFrameLoop) {
  GameHarness game;
  game.driver().wait(1);
  game.driver().background();
  // One second of loading is done and about 9.1 remain. Twenty seconds would finish it if frames
  // ran on, and the remainder fits the limit of 10 after the return.
  game.driver().wait(20);  // no loading progress while away
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  game.driver().foreground();
  EXPECT_TRUE(game.waitForScene("HelloWorld", 10));
}
