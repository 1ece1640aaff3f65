// Leaving a level by any way out: no sound effect outlives the scene, and a level whose last
// task is done stays finished even when the player leaves before its completion point.

#include <gtest/gtest.h>

#include <functional>

#include "levels/frame/LevelLayer.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelDriving.h"
#include "support/LevelFourPlay.h"
#include "support/LevelOnePlay.h"
#include "support/LevelTwoPlay.h"

using game::LevelLayer;
using testing_support::countOf;
using testing_support::enterLevel;
using testing_support::GameHarness;
using testing_support::starting;
using testing_support::withoutLayoutLog;

namespace {

constexpr eng::Vec2 kStack{42, 629}, kReplayOpen{108, 629}, kLevelOpen{42, 465};

enum class Way { BackKey, Replay, Level };

const char* nameOf(Way way) {
  switch (way) {
    case Way::BackKey: return "BackKey";
    case Way::Replay: return "Replay";
    case Way::Level: return "Level";
  }
  return "";
}

void openPanel(GameHarness& game) {
  game.driver().tap(kStack);
  game.driver().wait(0.5);
}

// The way out taken now (the panel must be open for Replay and Level); the scene it leads to.
std::string leave(GameHarness& game, Way way, int level) {
  switch (way) {
    case Way::BackKey: game.driver().keyBack(); return "Level_Screen";
    case Way::Replay: game.driver().tap(kReplayOpen); return "View" + std::to_string(level);
    case Way::Level: game.driver().tap(kLevelOpen); return "LoadingScreen";
  }
  return "";
}

// The lines from `from` up to the first scene that starts, without the touch-end layout log.
std::vector<std::string> upToTheNextScene(GameHarness& game, size_t from) {
  std::vector<std::string> out;
  for (const std::string& line : withoutLayoutLog(game.lines(from))) {
    out.push_back(line);
    if (line.rfind("scene: ", 0) == 0) break;
  }
  return out;
}

}  // namespace

// --- no effect outlives its scene ---------------------------------------------------------

// A level, and the way out of it.
struct WayOutCase {
  int level;
  Way way;
};

class WayOut : public ::testing::TestWithParam<WayOutCase> {};

// Stopped once, before the button's own click (which would otherwise be cut) and before the
// next scene starts.
TEST_P(WayOut, StopsEveryEffectOnceBeforeTheNextScene) {
  const WayOutCase c = GetParam();
  GameHarness game;
  enterLevel<LevelLayer>(game, c.level);
  if (c.way != Way::BackKey) openPanel(game);
  const size_t from = game.mark();
  const std::string next = leave(game, c.way, c.level);
  const auto lines = upToTheNextScene(game, from);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "scene: " + next);
  EXPECT_EQ(countOf(lines, "sound: stopAll"), 1);
  ASSERT_GE(lines.size(), 3u);
  const std::vector<std::string> first(lines.begin(), lines.begin() + 2);
  if (c.way == Way::BackKey)
    EXPECT_EQ(first, (std::vector<std::string>{"log: you pressed keyback", "sound: stopAll"}));
  else
    EXPECT_EQ(first, (std::vector<std::string>{"sound: stopAll", "sound: x_info.mp3"}));
}

INSTANTIATE_TEST_SUITE_P(Levels, WayOut, ::testing::ValuesIn([] {
                           std::vector<WayOutCase> cases;
                           for (int n = 1; n <= 5; ++n)
                             for (Way way : {Way::BackKey, Way::Replay, Way::Level}) cases.push_back({n, way});
                           return cases;
                         }()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level) + nameOf(info.param.way); });

struct LoopCase {
  int level;
  const char* loop;                           // the looping effect's trace line
  std::function<void(GameHarness&)> startIt;  // leaves it sounding
};

class LoopOnTheWayOut : public ::testing::TestWithParam<LoopCase> {};

// A loop that sounds when the back key is pressed ends with the scene.
TEST_P(LoopOnTheWayOut, EndsBeforeTheLevelSelectionStarts) {
  const LoopCase& c = GetParam();
  GameHarness game;
  enterLevel<LevelLayer>(game, c.level);
  const size_t from = game.mark();
  c.startIt(game);
  ASSERT_EQ(countOf(game.lines(from), c.loop), 1) << "the loop sounds";
  const size_t key = game.mark();
  game.driver().keyBack();
  const auto lines = upToTheNextScene(game, key);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "sound: stopAll");
  EXPECT_EQ(lines.back(), "scene: Level_Screen");
  EXPECT_EQ(countOf(game.lines(key), "sound: stopAll"), 1);
  EXPECT_EQ(starting(game.lines(key), "sound: stop ").size(), 0u) << "the loop's own stop is not needed";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LoopOnTheWayOut,
    ::testing::Values(LoopCase{1, "sound: dust-clean.mp3 loop",
                               [](GameHarness& game) {
                                 namespace level1 = testing_support::level1;
                                 level1::placeBook(game);
                                 game.driver().touchDown(testing_support::centreOf(*game.layer<game::View1>()->Side_Tool[2]));
                                 level1::rub(game, 1, 5);
                               }},
                      LoopCase{2, "sound: face-mask-sponge.mp3 loop",
                               [](GameHarness& game) {
                                 namespace level2 = testing_support::level2;
                                 level2::takeTool(game, game::View2::kBrush);
                                 level2::sweepBrush(game, 410, 440);
                               }},
                      LoopCase{4, "sound: Flour pouring and sugar pouring.mp3 loop",
                               [](GameHarness& game) {
                                 namespace level4 = testing_support::level4;
                                 level4::dragDesign(game, level4::kTableAt[game::View4::kFlour],
                                                    level4::kFingerAtBowl[game::View4::kFlour]);
                                 game.driver().wait(0.5);
                               }}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// --- a finished level stays finished -------------------------------------------------------

class LeftJustAfterTheLastTask : public ::testing::TestWithParam<WayOutCase> {};

// Level 1 counts once its panel has slid out after the diary's decoration, level 2 once the
// steamer is back on the tray: leaving in between still records the level, once, as always.
TEST_P(LeftJustAfterTheLastTask, IsRecordedAsCompletedExactlyOnce) {
  const WayOutCase c = GetParam();
  GameHarness game;
  size_t from = 0;
  if (c.level == 1) {
    namespace level1 = testing_support::level1;
    level1::enter(game);
    level1::placeBook(game);
    level1::dustTheRoom(game);
    level1::giveRose(game, 3);
    level1::writeDiary(game);
    if (c.way != Way::BackKey) openPanel(game);
    level1::tapTool(game, 5);
    game.driver().wait(0.6);
    from = game.mark();
    game::View1* v = game.layer<game::View1>();
    testing_support::tapNode(game, *v->D_Btn1);
    testing_support::tapNode(game, *v->D_Btn2);  // the last task: recorded when the panel is out, 2 s on
    game.driver().wait(1.7);  // the popup has closed and the frame answers; the panel is sliding out
  } else {
    namespace level2 = testing_support::level2;
    game::recordCompletedLevel(game.engine().store(), 1);
    level2::enter(game);
    level2::brushTheMask(game);
    level2::washTheMask(game);
    level2::dryTheDrops(game);
    level2::pluckTheBrows(game);
    if (c.way != Way::BackKey) openPanel(game);
    from = game.mark();
    level2::takeTool(game, game::View2::kSteamer);
    for (int i = 1; i <= 7; ++i) level2::moveTipTo(game, game::View2::kSteamer, level2::kDropSpots[i]);
    game.driver().touchUp(testing_support::screenAt(game, 780, 40));
    game.driver().wait(0.1);  // the steamer is flying back
  }
  ASSERT_EQ(starting(game.lines(from), "store:"), std::vector<std::string>{}) << "not recorded yet";
  ASSERT_EQ(game.layer<LevelLayer>()->goOnButton()->getOpacity(), 0);

  const std::string next = leave(game, c.way, c.level);
  ASSERT_TRUE(game.waitForScene(next, 2));
  game.driver().wait(1);
  const std::string n = std::to_string(c.level), after = std::to_string(c.level + 1);
  EXPECT_EQ(starting(game.lines(from), "store:"),
            (std::vector<std::string>{"store: Get_Level=" + n, "store: Get_Current_Level=" + after}));
  EXPECT_EQ(Level, c.level);
  EXPECT_EQ(Current_Level_Int, c.level + 1);
  EXPECT_EQ(game.engine().store().getInteger(game::kKeyLevel), c.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, LeftJustAfterTheLastTask, ::testing::ValuesIn([] {
                           std::vector<WayOutCase> cases;
                           for (int n : {1, 2})
                             for (Way way : {Way::BackKey, Way::Replay, Way::Level}) cases.push_back({n, way});
                           return cases;
                         }()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level) + nameOf(info.param.way); });
