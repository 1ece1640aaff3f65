// Level 2 played from the level selection to its Next button, by touches and time only.

#include <gtest/gtest.h>

#include "levels/view2/View2.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelTwoPlay.h"

using game::View2;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::starting;
namespace level2 = testing_support::level2;

namespace {
// Every sound line but the stops, whose ids vary.
std::vector<std::string> soundsStarted(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  // Passing 0 as the start to rfind lets it match at index 0 and nowhere else, so it is a plain
  // prefix test; the order of the lines is kept.
  for (const auto& l : starting(lines, "sound: "))
    if (l.rfind("sound: stop ", 0) != 0) out.push_back(l);
  return out;
}
}  // namespace

// Four tasks go through the helpers, with Tool_Step rising by one after each; the fifth is played
// move by move so that the moment between finishing the task and the steamer's return can be
// checked.
TEST(View2Play, FromTheSelectionToNextAndOnToLevelThree) {
  GameHarness game;
  Level = 1;  // level 1 finished: level 2 is open and the next in order
  Current_Level_Int = 2;
  game.openLevel(2);
  ASSERT_EQ(game.sceneName(), "View2");
  View2* v = level2::view(game);

  level2::brushTheMask(game);
  EXPECT_EQ(v->Tool_Step, 1);
  EXPECT_EQ(v->Mask_Count, 0) << "the count starts again once the task is done";
  EXPECT_TRUE(v->Use_Mask->isVisible());
  level2::washTheMask(game);
  EXPECT_EQ(v->Tool_Step, 2);
  // The finished wash hides the mask and puts its opacity back to 255, so visibility, not opacity,
  // tells that the mask is gone.
  EXPECT_FALSE(v->Use_Mask->isVisible());
  EXPECT_EQ(v->Use_Mask->getOpacity(), 255);
  // The wash passed over the drop spots and brought out seven drops; the towel counts the same
  // number back down to 0.
  EXPECT_EQ(v->Drop_Count, 7);
  level2::dryTheDrops(game);
  EXPECT_EQ(v->Tool_Step, 3);
  EXPECT_EQ(v->Drop_Count, 0);
  level2::pluckTheBrows(game);
  EXPECT_EQ(v->Tool_Step, 4);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 0);

  const size_t beforeEnd = game.mark();
  level2::takeTool(game, 5);
  for (int i = 1; i <= 7; ++i) level2::moveTipTo(game, 5, level2::kDropSpots[i]);
  EXPECT_EQ(v->Tool_Step, View2::kFinished);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 0) << "not before the steamer is back";
  EXPECT_EQ(Current_Level_Int, 2);
  level2::letGo(game);

  EXPECT_EQ(v->Tool_Drag, View2::kDragIdle);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(v->Panel_Stemer->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(Level, 2);
  EXPECT_EQ(Current_Level_Int, 3);
  // Comparing the whole list checks the order of the two writes and also fails on a third.
  EXPECT_EQ(starting(game.lines(beforeEnd), "store:"),
            (std::vector<std::string>{"store: Get_Level=2", "store: Get_Current_Level=3"}));
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);

  const size_t beforeNext = game.mark();
  game.driver().tap({981, 537});
  // SEL_LVL is 4 here though the scene that follows is View3, so do not take it for the number of
  // the next level.
  EXPECT_EQ(SEL_LVL, 4);
  const auto lines = game.lines(beforeNext);
  EXPECT_EQ(countOf(lines, "host: showFullScreenAd"), 1);
  EXPECT_EQ(countOf(lines, "scene: LoadingScreen"), 1);
  EXPECT_TRUE(game.waitForScene("View3", 12));
}

TEST(View2Play, ReplayingTheFinishedLevelLightsNextAgainButWritesNothing) {
  GameHarness game;
  Level = 1;
  Current_Level_Int = 2;
  level2::enter(game);
  level2::playToTheEnd(game);
  // The second play is a replay just if the first one moved the progress on; otherwise its own
  // writes would be right and the check below meaningless.
  ASSERT_EQ(Current_Level_Int, 3);

  game.driver().tap({42, 629});  // the settings panel, then Replay
  game.driver().wait(0.5);
  game.driver().tap({108, 629});
  ASSERT_TRUE(game.waitForScene("View2", 1));
  // Replay builds a new scene, so the view has to be fetched again, and it starts from step 0 with
  // Next hidden.
  View2* again = level2::view(game);
  EXPECT_EQ(again->Tool_Step, 0);
  EXPECT_EQ(again->Next_Btn->getOpacity(), 0);

  const size_t from = game.mark();
  level2::playToTheEnd(game);
  EXPECT_EQ(starting(game.lines(from), "store:"), std::vector<std::string>{});
  EXPECT_EQ(Level, 2);
  EXPECT_EQ(again->Next_Btn->getOpacity(), 255);
}

TEST(View2Play, TheSoundsOfAWholePlayComeInTheirOrderAndEveryLoopIsStopped) {
  GameHarness game;
  level2::enter(game);
  const size_t from = game.mark();
  level2::playToTheEnd(game);
  const auto lines = game.lines(from);
  // Each tool gives its pick-up sound, its working sound and the finishing sound; the tweezers
  // have no loop but one Twizzer.mp3 for each of the three pieces.
  EXPECT_EQ(soundsStarted(lines), (std::vector<std::string>{
                                      "sound: tools_picked.mp3", "sound: face-mask-sponge.mp3 loop",
                                      "sound: star_exploding.mp3",  // the brush
                                      "sound: tools_picked.mp3", "sound: shower.mp3 loop",
                                      "sound: star_exploding.mp3",  // the shower
                                      "sound: tools_picked.mp3", "sound: water-clean.mp3 loop",
                                      "sound: star_exploding.mp3",  // the towel
                                      "sound: tools_picked.mp3", "sound: Twizzer.mp3", "sound: Twizzer.mp3",
                                      "sound: Twizzer.mp3", "sound: star_exploding.mp3",  // the tweezers
                                      "sound: tools_picked.mp3", "sound: Steam.mp3 loop",
                                      "sound: star_exploding.mp3",  // the steamer
                                  }));
  EXPECT_EQ(starting(lines, "sound: stop ").size(), 4u) << "each loop stops when its task is done";
  View2* v = level2::view(game);
  EXPECT_EQ(v->Sponge_Sound_On + v->Shower_Sound_On + v->Clean_Sound_On + v->Steam_Sound_On, 0);
}

TEST(View2Play, WithSoundOffTheLevelPlaysSilentlyAndNoLoopStarts) {
  GameHarness game;
  level2::enter(game);
  MUSIC = 0;
  const size_t from = game.mark();
  level2::playToTheEnd(game);
  View2* v = level2::view(game);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);
  EXPECT_EQ(v->Sponge_Sound_On + v->Shower_Sound_On + v->Clean_Sound_On + v->Steam_Sound_On, 0);
  // The bare prefix "sound:" catches starts, loops and stops alike, so a stop for a loop that
  // never began would fail too.
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{});
}
