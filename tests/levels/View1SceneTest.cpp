// Level 1's scene as built, at the design size and at a window of another aspect.

#include <gtest/gtest.h>

#include "levels/view1/View1.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/Placement.h"
#include "support/LevelOnePlay.h"

using game::View1;
using testing_support::GameHarness;
using testing_support::Placed;
using testing_support::placed;
using testing_support::pictureOf;
using testing_support::tapNode;
namespace level1 = testing_support::level1;

// Checks where level 1 puts its nodes, plays it through at two window sizes, and looks at the
// state the scene starts in. The window size is the test parameter. Nodes placed on the scene are
// stretched by width / 1024 and height / 768, each axis on its own, while children of the panel
// and the popups keep plain local coordinates, because the parent already carries the stretch.
class View1Layout : public ::testing::TestWithParam<eng::Size> {};

TEST_P(View1Layout, DesignPointsAndScalesStretchWhilePanelAndPopupChildrenStayLocal) {
  const eng::Size size = GetParam();
  GameHarness game("", size);
  View1* v = level1::enter(game);
  // At 1280x720 rx is 1.25 and ry 0.9375, so the design point (252, 261) lands at (315, 244.6875).
  // At 1024x768 both are 1, and a forgotten factor would go unnoticed.
  const float rx = size.width / 1024, ry = size.height / 768;
  // The node's own scale multiplies both ratios: 0.7 becomes 0.875 by 0.65625 at 1280x720.
  const auto design = [&](float x, float y, float s = 1, int z = 0) {
    return Placed{{x * rx, y * ry}, s * rx, s * ry, z};
  };
  const auto local = [](float x, float y) { return Placed{{x, y}, 1, 1, 0}; };

  EXPECT_EQ(placed(*v->BG), (Placed{{size.width / 2, size.height / 2}, rx, ry, 0}));
  EXPECT_EQ(placed(*v->Chair_Left), design(252, 261));
  EXPECT_EQ(placed(*v->Chair_Right), design(744, 253));
  EXPECT_TRUE(v->Chair_Right->isFlippedX());
  EXPECT_EQ(placed(*v->Boy), design(680, 38));
  EXPECT_EQ(placed(*v->Girl), design(277, 43));
  EXPECT_EQ(placed(*v->Table), design(486, 93));
  EXPECT_EQ(placed(*v->Dust[1]), design(374, 651));
  EXPECT_EQ(placed(*v->Dust[4]), design(713, 138));
  // The dummies lie at z -100, below the background's 0.
  EXPECT_EQ(placed(*v->Dust_Dummy[3]), design(483, 75, 1, -100));
  EXPECT_EQ(placed(*v->Shelf_Dummy), design(70, 424, 1, -100));
  EXPECT_EQ(placed(*v->Side_Panel), design(965, 341));
  EXPECT_EQ(placed(*v->Book_Floor), design(63, 45));
  EXPECT_EQ(v->Duster_Use->getAnchorPoint(), eng::Vec2(0.7f, 0.3f));
  // Hints not in use are parked far outside the window instead of being made invisible.
  EXPECT_EQ(placed(*v->Hand_Indic), design(10000, 100000, 0.7f, 12));
  EXPECT_EQ(placed(*v->Dust_Indic[2]), design(10000, 10000, 0.7f, 5));
  // Popups are built in the middle of the screen at scale 0, which is their closed state.
  EXPECT_EQ(placed(*v->Popup_BG), (Placed{design(512, 384).position, 0, 0, 0}));
  EXPECT_EQ(placed(*v->Rose_Popup), (Placed{design(512, 384).position, 0, 0, 0}));
  EXPECT_EQ(placed(*v->Setting_Btn), design(42, 629));
  EXPECT_EQ(placed(*v->Next_Btn).position, design(981, 537).position);
  EXPECT_EQ(placed(*v->More_Btn).position, design(981, 629).position);

  for (int i = 1; i <= 5; ++i) {
    // Entry 0 is a filler, so that y[i] belongs to tool i.
    const float y[6] = {0, 414, 327, 239, 151, 61};
    // Only the position is compared for the tools, since tool 1 has an action running from the
    // start. The ticks are compared whole.
    EXPECT_EQ(placed(*v->Side_Tool[i]).position, local(60, y[i]).position) << "tool " << i;
    EXPECT_EQ(v->Side_Tool[i]->getParent(), v->Side_Panel);
    EXPECT_EQ(placed(*v->Right_Mark[i]), local(60, y[i]));
  }
  EXPECT_EQ(placed(*v->Panel_Rose[3]), local(342, 167));
  EXPECT_EQ(placed(*v->Msg_Bar[5]), local(363, 269));
  EXPECT_EQ(placed(*v->Pen_Use), local(192, 301));
  EXPECT_EQ(placed(*v->D_Btn2), local(71, 151));
  EXPECT_EQ(placed(*v->Love_Used), local(329, 336));
}

TEST_P(View1Layout, PlaysToTheEndByTouchesAtThisSize) {
  GameHarness game("", GetParam());
  View1* v = level1::enter(game);
  level1::placeBook(game);
  level1::dustTheRoom(game);
  level1::giveRose(game, 1);
  // Tool 4 is tapped directly, not through writeDiary, so that the test can stop while the popup
  // is open.
  tapNode(game, *v->Side_Tool[4]);
  game.driver().wait(0.6);
  const float rx = GetParam().width / 1024, ry = GetParam().height / 768;
  EXPECT_EQ(placed(*v->T4_Popup).scaleX, rx) << "an open popup has the design scale";
  EXPECT_EQ(placed(*v->T4_Popup).scaleY, ry);
  EXPECT_EQ(placed(*v->Popup_BG).scaleY, ry);
  // 20.6 s after the tap the six lines are written and the popup has closed; before that tool 5
  // would not answer.
  game.driver().wait(20);
  level1::decorateDiary(game);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);
  EXPECT_EQ(Current_Level_Int, 2);
}

// The casts to int give names such as 1280x720; a float would bring a decimal point, which a test
// name may not hold.
INSTANTIATE_TEST_SUITE_P(Sizes, View1Layout, ::testing::Values(eng::Size{1024, 768}, eng::Size{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
                         });

TEST(View1Scene, StartsWithOnlyTheFirstToolPulsingAndNothingTicked) {
  GameHarness game;
  View1* v = level1::enter(game);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(v->Side_Tool[i]->getNumberOfRunningActions() > 0, i == 1) << "tool " << i;
    EXPECT_FALSE(v->Right_Mark[i]->isVisible()) << "tick " << i;
  }
  EXPECT_EQ(v->Tool_Step, 0);
  EXPECT_EQ(v->Tool_Drag, 0);
  // Rose_Lock starts set, unlike Touch_Lock: it is released only when the rose popup has opened.
  EXPECT_TRUE(v->Rose_Lock);
  EXPECT_FALSE(v->Touch_Lock);
  // The number that the first layout line in the log will carry.
  EXPECT_EQ(v->Log_Index, 1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(v->Dust[i]->getOpacity(), 255);
  for (eng::SkeletonNode* who : {v->Boy, v->Girl}) {
    EXPECT_EQ(who->currentAnimation(0), "Idle_EB");
    for (const char* slot : {"rose/yellow", "rose/pink", "rose/red", "rose/black"})
      EXPECT_EQ(who->attachmentOf(slot), "") << slot;
  }
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(v->Msg_Bar[i]->getPercentage(), 0);
    // A midpoint at the left end and a change rate along x only make the bar uncover its line from
    // left to right.
    EXPECT_EQ(v->Msg_Bar[i]->getMidpoint(), eng::Vec2(0, 0));
    EXPECT_EQ(v->Msg_Bar[i]->getBarChangeRate(), eng::Vec2(1, 0));
  }
  EXPECT_FALSE(v->Love_Used->isVisible());
  EXPECT_FALSE(v->Pattern_Used->isVisible());
}
