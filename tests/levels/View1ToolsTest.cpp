// Level 1's tool panel, the book and the duster.

#include <gtest/gtest.h>

#include "levels/view1/View1.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelOnePlay.h"

using game::View1;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::screenAt;
using testing_support::starting;
namespace level1 = testing_support::level1;

// Tries level 1's tool panel, the book and the duster gesture by gesture, with touches out of turn
// or broken off halfway. Tool_Step says whose turn it is, Tool_Drag what is being held or is
// flying back, and Tool_In_Use stays set until a flight has ended. The tests look at these right
// after a gesture, while the flight is still on, and again 0.35 s later, when it is over. What the
// player would hear is read from the trace after a mark.
TEST(View1Tools, TheBookAndTheLaterToolsWaitForTheFirstToolWhichAnswersOnce) {
  GameHarness game;
  View1* v = level1::enter(game);
  const size_t from = game.mark();
  game.driver().tap(screenAt(game, 63, 45));  // the book, before tool 1
  EXPECT_EQ(v->Tool_Drag, 0);
  EXPECT_TRUE(v->Book_Floor->isVisible());

  level1::tapTool(game, 1);
  EXPECT_EQ(v->Tool_Step, 1);
  EXPECT_EQ(v->Hand_Indic->getRotation(), 90);
  EXPECT_EQ(v->Hand_Indic->getNumberOfRunningActions(), 1u) << "the hand travels to the shelf and back";
  // Together with the tap above that makes six taps on the panel and one click sound: a tool
  // answers only in its turn, and only once.
  for (int i : {1, 2, 3, 4, 5}) level1::tapTool(game, i);  // tool 1 again, the others out of turn
  EXPECT_EQ(countOf(game.lines(from), "sound: buttonClickSound.mp3"), 1);
  EXPECT_EQ(v->Tool_Step, 1);
  EXPECT_FALSE(v->Touch_Lock);
  EXPECT_FALSE(v->Tool_In_Use);
}

TEST(View1Tools, ABookLetGoAwayFromTheShelfFliesBackAndCanBeTakenAgain) {
  GameHarness game;
  View1* v = level1::enter(game);
  level1::tapTool(game, 1);
  // (300, 300) is well away from the shelf at (70, 424), so the book does not count as placed.
  game.driver().drag(screenAt(game, 63, 45), screenAt(game, 300, 300), 5);
  EXPECT_EQ(v->Tool_Drag, View1::kBookReturning);
  EXPECT_TRUE(v->Tool_In_Use);
  // The book on the floor and the book in the hand are two nodes; the floor one stays hidden until
  // the flight has ended.
  EXPECT_FALSE(v->Book_Floor->isVisible());
  EXPECT_EQ(v->Hand_Indic->getNumberOfRunningActions(), 0u);

  game.driver().wait(0.35);
  EXPECT_EQ(v->Tool_Drag, View1::kDragIdle);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_TRUE(v->Book_Floor->isVisible());
  EXPECT_EQ(v->Book_Use->getPosition(), screenAt(game, 1000000, 1000000));
  EXPECT_EQ(v->Hand_Indic->getPosition(), screenAt(game, 100000, 100000)) << "the hint does not come back";
  // The step is still 1, which is what lets the book be taken a second time.
  EXPECT_EQ(v->Tool_Step, 1);

  game.driver().drag(screenAt(game, 63, 45), screenAt(game, 70, 424), 12);
  EXPECT_EQ(v->Tool_Step, 2);
  EXPECT_EQ(v->Tool_Drag, View1::kBookPlaced);
  // The book settles at its own place, (68, 423), not at the point where the finger let go, (70,
  // 424).
  EXPECT_EQ(v->Book_Use->getPosition(), screenAt(game, 68, 423));
  EXPECT_TRUE(v->Right_Mark[1]->isVisible());
  EXPECT_GT(v->Side_Tool[2]->getNumberOfRunningActions(), 0u);
}

TEST(View1Tools, ADusterLetGoAtOnceFliesToThePanelAndCannotBeTakenInFlight) {
  GameHarness game;
  View1* v = level1::enter(game);
  level1::placeBook(game);
  const eng::Vec2 tool2 = testing_support::centreOf(*v->Side_Tool[2]);
  // A touch down and up instead of a tap, to look at the state while the duster is held.
  game.driver().touchDown(tool2);
  EXPECT_EQ(v->Tool_Drag, View1::kDragDuster);
  // The panel shows a blank picture as long as the duster is out, and gets the tool's picture back
  // after the flight.
  EXPECT_EQ(v->Side_Tool[2]->getTexture()->name, "V1_Side_Blank.png");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(v->Dust_Indic[i]->getPosition(), level1::spotArea(game, i));
  game.driver().touchUp(tool2);
  EXPECT_EQ(v->Tool_Drag, View1::kDusterReturning);

  const size_t inFlight = game.mark();
  game.driver().tap(tool2);
  // No click means the tap was refused: the duster is still on its way.
  EXPECT_EQ(countOf(game.lines(inFlight), "sound: buttonClickSound.mp3"), 0);
  game.driver().wait(0.35);
  EXPECT_EQ(v->Tool_Drag, View1::kDragIdle);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(v->Side_Tool[2]->getTexture()->name, "V1_Side_Tool_2.png");
  EXPECT_EQ(v->Tool_Step, 2);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(v->Dust[i]->getOpacity(), 255);
}

// A contact takes 10 off the opacity: 255 - 10 * 10 = 155, then 155 - 15 * 10 = 5. The 26th
// contact ends at 0 instead of going below it, and only then does the spot count as clean.
TEST(View1Tools, ASpotTakesTwentySixContactsAndKeepsItsOpacityWhenTheFingerLifts) {
  GameHarness game;
  View1* v = level1::enter(game);
  level1::placeBook(game);
  size_t from = game.mark();
  game.driver().touchDown(testing_support::centreOf(*v->Side_Tool[2]));
  level1::rub(game, 1, 10);
  EXPECT_EQ(v->Dust[1]->getOpacity(), 155);
  EXPECT_EQ(v->Dust_Sound_On, 1);
  // The marker is parked off the screen once its spot has been touched.
  EXPECT_EQ(v->Dust_Indic[1]->getPosition(), screenAt(game, 1000000, 1000000));
  game.driver().touchUp(level1::fingerOnSpot(game, 1));
  EXPECT_EQ(v->Dust[1]->getOpacity(), 155);
  EXPECT_EQ(v->Dust_Sound_On, 0);
  // Ten contacts start the loop once; it runs on while the finger stays on the spot.
  EXPECT_EQ(starting(game.lines(from), "sound: d"), std::vector<std::string>{"sound: dust-clean.mp3 loop"});
  EXPECT_EQ(starting(game.lines(from), "sound: stop "),
            std::vector<std::string>{"sound: stop " + std::to_string(v->Dust_Sound_Id)});

  // The duster has to be back in the panel before it can be taken again.
  game.driver().wait(0.35);
  game.driver().touchDown(testing_support::centreOf(*v->Side_Tool[2]));
  EXPECT_EQ(v->Dust_Indic[1]->getPosition(), level1::spotArea(game, 1))
      << "a spot not yet wiped shows its marker again";
  level1::rub(game, 1, 15);
  EXPECT_EQ(v->Dust[1]->getOpacity(), 5);
  EXPECT_FALSE(v->Dust_Clean[1]);
  level1::rub(game, 1, 1);
  EXPECT_EQ(v->Dust[1]->getOpacity(), 0);
  EXPECT_TRUE(v->Dust_Clean[1]);
  // The loop stops as soon as the spot is gone, with the finger still down.
  EXPECT_EQ(v->Dust_Sound_On, 0);
  from = game.mark();
  level1::rub(game, 1, 5);  // a wiped spot is left alone
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{});
  EXPECT_EQ(v->Tool_Drag, View1::kDragDuster) << "three spots remain";
}

TEST(View1Tools, WhileAPopupIsOpenTheFrameAndThePanelIgnoreTouches) {
  GameHarness game;
  View1* v = level1::enter(game);
  level1::placeBook(game);
  level1::dustTheRoom(game);
  level1::tapTool(game, 3);
  // The taps below mean something only if the popup has really locked the input.
  ASSERT_TRUE(v->Touch_Lock);
  const size_t from = game.mark();
  game.driver().tap({42, 629});
  game.driver().tap({981, 629});
  level1::tapTool(game, 3);
  EXPECT_FALSE(v->Setting_Open);
  // The end of a touch writes a layout line even when nothing answers it, so those lines are taken
  // out before the rest is compared with an empty list.
  EXPECT_EQ(testing_support::withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
}

// The six lines are the first tap, the tap and the drag of placeBook, one touch for the whole
// dusting, the tap on tool 3 and the last tap. Even a touch that the popup's lock ignores is
// logged.
TEST(View1Tools, EveryTouchEndWritesOneLayoutLineWithAGrowingIndex) {
  GameHarness game;
  View1* v = level1::enter(game);
  const size_t from = game.mark();
  game.driver().tap({100, 200});
  level1::placeBook(game);  // a tap and a drag
  level1::dustTheRoom(game);
  level1::tapTool(game, 3);
  game.driver().tap({45, 700});  // inside the opening popup's time
  const auto lines = starting(game.lines(from), "log: Dust_Dummy[");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "log: Dust_Dummy[1]->setPosition(Vec2(SCALE_RATIO_X*100,SCALE_RATIO_Y*200));");
  // The third line is the end of the drag to the shelf. Coordinates are padded to three places,
  // hence the space before 70.
  EXPECT_EQ(lines[2], "log: Dust_Dummy[3]->setPosition(Vec2(SCALE_RATIO_X* 70,SCALE_RATIO_Y*424));");
  EXPECT_EQ(lines[5], "log: Dust_Dummy[6]->setPosition(Vec2(SCALE_RATIO_X* 45,SCALE_RATIO_Y*700));");
  // The index is the number for the next line, so after six lines it is 7.
  EXPECT_EQ(v->Log_Index, 7);
}
