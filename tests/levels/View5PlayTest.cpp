// Level 5 played from the level selection to its Done button, by touches and time only.

#include <gtest/gtest.h>

#include "levels/view5/View5.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelFivePlay.h"

using game::View5;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::starting;
namespace level5 = testing_support::level5;

// Plays level 5 from entry to the Done button with the level5 helpers, which must run in the order
// panel, decorations, ring popup, ring parts, proposal. The first test checks the layer between
// these stages and follows Done back to the level selection. The others compare the sounds of a
// whole play, repeat it with MUSIC at 0, and replay the level after finishing it. Progress is
// saved on entering this level and not at its end, so the store lines are watched from before the
// entry.
TEST(View5Play, FromTheSelectionThroughTheProposalToDoneAndBackToTheSelection) {
  GameHarness game;
  Level = 4;  // levels 1 to 4 finished: level 5 is open and is the next to complete
  Current_Level_Int = 5;
  // Taken before the level opens, because the entry itself makes the two writes.
  const size_t beforeEntering = game.mark();
  game.openLevel(5);
  ASSERT_EQ(game.sceneName(), "View5");
  View5* v = game.layer<View5>();
  EXPECT_EQ(starting(game.lines(beforeEntering), "store:"),
            (std::vector<std::string>{"store: Get_Level=5", "store: Get_Current_Level=6"}))
      << "entering the last level completes the game";
  EXPECT_EQ(Level, 5);
  EXPECT_EQ(Current_Level_Int, 6);

  level5::openPanel(game);
  EXPECT_EQ(v->Side_Panel->getPosition(), eng::Vec2(74, 220));
  level5::decorate(game);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(v->Right_Mark[k]->isVisible()) << "tick " << k;
  EXPECT_EQ(v->Side_Panel->getPosition(), eng::Vec2(-200, 220)) << "gone again";
  EXPECT_EQ(v->Decor_Btn->getPosition(), eng::Vec2(1200, 60));
  EXPECT_EQ(v->Ring_Btn->getPosition(), eng::Vec2(946, 60));
  // Released again once the ring button is in place; while it was set, the ring button could not
  // be tapped.
  EXPECT_FALSE(v->Decor_Lock);

  level5::openRingPopup(game);
  EXPECT_TRUE(v->Ring_Busy);
  // The popup has finished opening and its parts can be picked.
  EXPECT_FALSE(v->Piece_Lock);
  level5::assembleRing(game);
  EXPECT_TRUE(v->Piece_Placed[1] && v->Piece_Placed[2] && v->Piece_Placed[3]);
  // Completing the ring is not enough to light Done; the proposal has to run to its end first.
  EXPECT_EQ(v->Done_Btn->getOpacity(), 0);
  level5::watchProposal(game);
  EXPECT_FALSE(v->Ring_Busy);
  EXPECT_EQ(v->Boy->currentAnimation(0), "Happy_EB");
  EXPECT_EQ(v->Girl->currentAnimation(0), "Idle_EB");
  // The ring is an attachment on the figures, so this shows that it has passed to the girl.
  EXPECT_EQ(v->Girl->attachmentOf("ring-used"), "ring-used");
  EXPECT_EQ(v->Done_Btn->getOpacity(), 255);

  const size_t beforeDone = game.mark();
  game.driver().tap({1012, 568});  // a corner of Done clear of the balloons beside it
  // The value 1 leads back to the selection, by way of the loading screen checked below.
  EXPECT_EQ(SEL_LVL, 1);
  const auto lines = game.lines(beforeDone);
  EXPECT_EQ(countOf(lines, "host: showFullScreenAd"), 1);
  EXPECT_EQ(countOf(lines, "scene: LoadingScreen"), 1);
  EXPECT_TRUE(game.waitForScene("Level_Screen", 12));
  // Counted from before the entry, so the two lines are the ones already seen and the play and
  // Done added none.
  EXPECT_EQ(starting(game.lines(beforeEntering), "store:").size(), 2u) << "nothing written after the entry";
}

TEST(View5Play, TheSoundsOfAWholePlayComeInTheirOrder) {
  GameHarness game;
  level5::enter(game);
  const size_t from = game.mark();
  level5::playToTheEnd(game);
  // Part 1 clicks twice and the other two once each, and the burst of stars comes after the last
  // click.
  EXPECT_EQ(starting(game.lines(from), "sound: "),
            (std::vector<std::string>{"sound: item_selection_3.mp3",                                 // decor button
                                      "sound: 0.mp3", "sound: 1 6.mp3", "sound: 2.mp3", "sound: 3.mp3",  // decorations
                                      "sound: 99.mp3", "sound: item_selection_3.mp3",                // ring button
                                      "sound: button_tap_new.mp3", "sound: button_tap_new.mp3",      // part 1
                                      "sound: button_tap_new.mp3",                                   // part 2
                                      "sound: button_tap_new.mp3", "sound: star_exploding.mp3"}));  // part 3
}

TEST(View5Play, WithSoundOffTheWholeLevelIsSilent) {
  GameHarness game;
  View5* v = level5::enter(game);
  MUSIC = 0;
  const size_t from = game.mark();
  level5::playToTheEnd(game);
  EXPECT_EQ(v->Done_Btn->getOpacity(), 255);
  // Not even a stopAll is expected here, unlike in level 4, because no looping sound belongs to
  // this level.
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{});
}

TEST(View5Play, ReplayingTheFinishedGameBuildsAFreshRoomAndWritesNothing) {
  GameHarness game;
  level5::enter(game);
  level5::playToTheEnd(game);
  game.driver().tap({42, 629});  // the settings panel, then Replay
  // The Replay button is reached through the settings panel, which needs this time to open.
  game.driver().wait(0.5);
  const size_t from = game.mark();
  game.driver().tap({108, 629});
  ASSERT_TRUE(game.waitForScene("View5", 1));
  // Fetched anew, because the replay builds another scene with a layer of its own.
  View5* again = game.layer<View5>();
  EXPECT_EQ(starting(game.lines(from), "store:"), std::vector<std::string>{});
  EXPECT_EQ(again->Done_Btn->getOpacity(), 0);
  // Numbering starts again with the new layer; it does not continue from the first play.
  EXPECT_EQ(again->Log_Index, 1);
  EXPECT_FALSE(again->Right_Mark[1]->isVisible());
  EXPECT_EQ(again->Ring_Btn->getPosition(), eng::Vec2(1200, 60));
  // A second full play shows that no lock or placed part was carried over from the first.
  level5::playToTheEnd(game);
  EXPECT_EQ(again->Done_Btn->getOpacity(), 255) << "lit again on every play";
}
