// Level 1 played from the level selection to its Next button, by touches and time only.

#include <gtest/gtest.h>

#include "levels/view1/View1.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelOnePlay.h"

using game::View1;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::starting;
namespace level1 = testing_support::level1;

// Plays level 1 with the shared helpers and checks the view's fields, the progress globals and the
// trace. A check on the trace takes a mark first and then reads only the lines written since, so
// the mark has to come before the action it is about. The first test stops after each tool to look
// at the step and the tick; the others play straight through, to compare a replay, a play without
// sound and the order of the sounds.
TEST(View1Play, FromTheSelectionToNextAndOnToLevelTwo) {
  GameHarness game;
  game.openLevel(1);
  ASSERT_EQ(game.sceneName(), "View1");
  auto* view = game.layer<View1>();

  level1::placeBook(game);
  EXPECT_EQ(view->Tool_Step, 2);
  EXPECT_TRUE(view->Right_Mark[1]->isVisible());
  level1::dustTheRoom(game);
  EXPECT_EQ(view->Tool_Step, 3);
  EXPECT_TRUE(view->Right_Mark[2]->isVisible());
  level1::giveRose(game, 2);
  // One tool moves the step on by two: it is 4 while the rose changes hands and 5 once that is
  // over.
  EXPECT_EQ(view->Tool_Step, 5);
  EXPECT_EQ(view->Rose_Choice, 2);
  level1::writeDiary(game);
  EXPECT_EQ(view->Tool_Step, 6);
  EXPECT_TRUE(view->Right_Mark[4]->isVisible());
  // Next is hidden by its opacity, not by its visibility, until the last tool is done.
  EXPECT_EQ(view->Next_Btn->getOpacity(), 0);

  const size_t beforeEnd = game.mark();
  level1::decorateDiary(game);
  EXPECT_EQ(view->Tool_Step, 7);
  EXPECT_TRUE(view->Right_Mark[5]->isVisible());
  // The panel rests at x = 965 during play; 1200 is past the design width of 1024.
  EXPECT_EQ(view->Side_Panel->getPosition(), eng::Vec2(1200, 341)) << "slid off the right edge";
  EXPECT_EQ(Level, 1);
  EXPECT_EQ(Current_Level_Int, 2);
  // The list is compared as a whole, so an extra store line or another order fails too.
  EXPECT_EQ(starting(game.lines(beforeEnd), "store:"),
            (std::vector<std::string>{"store: Get_Level=1", "store: Get_Current_Level=2"}));
  EXPECT_EQ(game.engine().store().getInteger(game::kKeyLevel), 1);
  EXPECT_EQ(game.engine().store().getInteger(game::kKeyCurrentLevel), 2);
  EXPECT_EQ(view->Next_Btn->getOpacity(), 255);

  const size_t beforeNext = game.mark();
  game.driver().tap({981, 537});
  // SEL_LVL is 3 although View2 follows, so it must not be read as the chapter's number.
  EXPECT_EQ(SEL_LVL, 3);
  const auto lines = game.lines(beforeNext);
  EXPECT_EQ(countOf(lines, "host: showFullScreenAd"), 1);
  EXPECT_EQ(countOf(lines, "scene: LoadingScreen"), 1);
  EXPECT_TRUE(game.waitForScene("View2", 12));
}

TEST(View1Play, ReplayingTheFinishedLevelLightsNextAgainButWritesNothing) {
  GameHarness game;
  level1::enter(game);
  level1::playToTheEnd(game);
  // The replay proves nothing unless the first play has moved the progress on, hence the
  // assertion.
  ASSERT_EQ(Current_Level_Int, 2);

  game.driver().tap({42, 629});  // the settings panel, then Replay
  game.driver().wait(0.5);
  game.driver().tap({108, 629});
  ASSERT_TRUE(game.waitForScene("View1", 1));
  // Fetched after the wait, so that the checks look at the level begun anew.
  auto* again = game.layer<View1>();
  EXPECT_EQ(again->Tool_Step, 0);
  EXPECT_EQ(again->Next_Btn->getOpacity(), 0);

  const size_t from = game.mark();
  level1::playToTheEnd(game);
  // The progress already stands at 1 and 2, and finishing level 1 again does not raise it, so
  // there is nothing to store.
  EXPECT_EQ(starting(game.lines(from), "store:"), std::vector<std::string>{});
  EXPECT_EQ(Level, 1);
  EXPECT_EQ(Current_Level_Int, 2);
  EXPECT_EQ(again->Next_Btn->getOpacity(), 255);
}

TEST(View1Play, WithSoundOffNoEffectPlaysAndNoLoopStartsButTheWritingStillStopsAll) {
  GameHarness game;
  level1::enter(game);
  // Switched off only after entering, with the mark behind it, so sounds from the way in are not
  // counted.
  MUSIC = 0;
  const size_t from = game.mark();
  level1::playToTheEnd(game);
  auto* view = game.layer<View1>();
  EXPECT_EQ(view->Next_Btn->getOpacity(), 255);
  EXPECT_EQ(view->Dust_Sound_On, 0);
  // The stopAll at the end of the writing does not depend on MUSIC, so it is the one sound line
  // left.
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{"sound: stopAll"});
}

TEST(View1Play, TheSoundsOfAWholePlayComeInTheirOrder) {
  GameHarness game;
  level1::enter(game);
  const size_t from = game.mark();
  level1::playToTheEnd(game);
  std::vector<std::string> sounds;
  // Stop lines carry the id of a sound, so they stay out of the ordered list and are counted at
  // the end. The space after "stop" matters: "sound: stop 7" is left out, "sound: stopAll" is
  // kept.
  for (const auto& l : starting(game.lines(from), "sound: "))
    if (l.rfind("sound: stop ", 0) != 0) sounds.push_back(l);
  EXPECT_EQ(sounds, (std::vector<std::string>{
                        "sound: buttonClickSound.mp3", "sound: tools_picked.mp3", "sound: tool_back_to_place.mp3",
                        "sound: buttonClickSound.mp3", "sound: dust-clean.mp3 loop",  // spot 1
                        "sound: dust-clean.mp3 loop", "sound: dust-clean.mp3 loop",   // spots 2, 3
                        "sound: dust-clean.mp3 loop", "sound: star_exploding.mp3",    // spot 4, all gone
                        "sound: buttonClickSound.mp3", "sound: zoom_in_sfx.mp3", "sound: Cream.mp3",
                        "sound: zoom_out_sfx.mp3",  // the rose
                        "sound: buttonClickSound.mp3", "sound: zoom_in_sfx.mp3", "sound: PencilSounds.mp3 loop",
                        "sound: stopAll", "sound: star_exploding.mp3", "sound: zoom_out_sfx.mp3",  // the writing
                        "sound: buttonClickSound.mp3", "sound: zoom_in_sfx.mp3", "sound: Candel.mp3",
                        "sound: Candel.mp3", "sound: star_exploding.mp3", "sound: zoom_out_sfx.mp3"}));
  EXPECT_EQ(starting(game.lines(from), "sound: stop ").size(), 4u) << "the dusting loop stops at each spot";
}
