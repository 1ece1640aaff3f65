// Level 4's scene as built, at the design size and at a window of another aspect, and the
// layout log of its touches.

#include <gtest/gtest.h>

#include <algorithm>

#include "levels/view4/View4.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/Placement.h"
#include "support/LevelFourPlay.h"

using game::View4;
using testing_support::GameHarness;
using testing_support::Placed;
using testing_support::placedAndShown;
using testing_support::pictureOf;
using testing_support::screenAt;
using testing_support::starting;
namespace level4 = testing_support::level4;

// Compares level 4 as built with a table of design points, then plays it and reads its layout log.
// The fixture's parameter is the window size: at 1024 by 768 both ratios are 1, so a forgotten or
// doubled ratio can only show at 1280 by 720. Nodes placed on the layer are expected at design
// values times the ratios, and children of other sprites at raw values. The tests outside the
// fixture look at the starting state, the moving hand, the drawing order and the numbered line
// written when a touch ends.
class View4Layout : public ::testing::TestWithParam<eng::Size> {};

TEST_P(View4Layout, DesignPointsAndScalesStretchWhileChildrenOfTheOvenPlatePanelsAndToolsStayLocal) {
  const eng::Size size = GetParam();
  GameHarness game("", size);
  View4* v = level4::enter(game);
  // At 1280 by 720 these are 1.25 and 0.9375. They differ, so swapping the two axes also fails.
  const float rx = size.width / 1024, ry = size.height / 768;
  // Expected placement of a node on the layer. Panel_Oven, given as 776, 531 at scale 0.5, must
  // stand at (970, 497.8125) with scales 0.625 and 0.46875 in the 1280 by 720 window.
  const auto design = [&](float x, float y, float s = 1, int z = 0) {
    return Placed{{x * rx, y * ry}, s * rx, s * ry, z};
  };
  // Expected placement of a child of another sprite: raw coordinates and scale 1, because the
  // parent's own scale already stretches it. A ratio applied here as well would count twice.
  const auto local = [](float x, float y, int z = 0, bool visible = true) {
    return Placed{{x, y}, 1, 1, z, visible};
  };
  // Expected placement of a hit area. The factor widens it in x only, so a factor of 5 gives a
  // scale of 6.25 by 0.9375 at 1280 by 720.
  const auto area = [&](float x, float y, float widthFactor) {
    return Placed{{x * rx, y * ry}, widthFactor * rx, ry, -1000};
  };
  // Sprites waiting for their turn are parked at this far point instead of being made invisible,
  // so position is what tells whether a tool is out.
  const Placed offScreen = design(1000000, 1000000);

  // The background is centred from the window itself, not from a design point.
  EXPECT_EQ(placedAndShown(*v->BG), (Placed{{size.width / 2, size.height / 2}, rx, ry, 0}));
  EXPECT_EQ(placedAndShown(*v->Panel_Oven), design(776, 531, 0.5f));
  EXPECT_EQ(placedAndShown(*v->Bowel_Shdow), design(513, 147));
  for (eng::Sprite* s : {v->Bowel_Back, v->Bowel_Front}) EXPECT_EQ(placedAndShown(*s), design(510, 211));
  // The contents lie exactly on the bowl at scale 0, so the bowl looks empty although the sprites
  // are already in place.
  for (eng::Sprite* s : {v->Bowel_Flour, v->Bowel_Baking, v->Bowel_Suger, v->Bowel_Butter, v->Bowel_Egg, v->Bowel_Milk})
    EXPECT_EQ(placedAndShown(*s), design(510, 211, 0)) << pictureOf(*s);
  EXPECT_EQ(placedAndShown(*v->Panel_Water_Shdow), design(926, 170));
  EXPECT_EQ(placedAndShown(*v->Panel_Water), design(933, 264));
  EXPECT_EQ(placedAndShown(*v->Panel_Flour), design(751, 317));
  EXPECT_EQ(placedAndShown(*v->Panel_Baking), design(838, 197));
  EXPECT_EQ(placedAndShown(*v->Panel_Milk), design(303, 294));
  EXPECT_EQ(placedAndShown(*v->Panel_Plate), design(261, 180));
  EXPECT_EQ(placedAndShown(*v->Panel_Plate_Butter), local(108, 53));
  EXPECT_EQ(placedAndShown(*v->Panel_Suger), design(137, 255));
  EXPECT_EQ(placedAndShown(*v->Panel_Egg), design(677, 171, 0.8f));
  EXPECT_EQ(placedAndShown(*v->Panel_Mix), design(1200, 236));

  EXPECT_EQ(placedAndShown(*v->Bowl_Dummy), area(508, 258, 5));
  EXPECT_EQ(placedAndShown(*v->Tin_Dummy), area(241, 241, 2));
  EXPECT_EQ(placedAndShown(*v->Plate_Dummy), area(305, 200, 2));
  EXPECT_EQ(placedAndShown(*v->Oven_Dummy), area(805, 283, 2));
  EXPECT_EQ(placedAndShown(*v->Tool_Dummy), area(1000000, 1000000, 1));

  for (eng::Sprite* s : {v->Use_Flour, v->Use_Baking, v->Use_Suger, v->Use_Egg, v->Use_Plate, v->Use_Milk, v->Use_Water,
                         v->Use_Mix})
    EXPECT_EQ(placedAndShown(*s), offScreen) << pictureOf(*s);
  // For these tools the anchor decides which spot of the picture sits on the position, so a
  // changed anchor would shift the picture even where the position still matches.
  EXPECT_EQ(v->Use_Egg->getAnchorPoint(), eng::Vec2(0.5f, 0.7f));
  EXPECT_EQ(v->Use_Plate->getAnchorPoint(), eng::Vec2(0.5f, 0.1f));
  EXPECT_EQ(v->Use_Water->getAnchorPoint(), eng::Vec2(1, 0.7f));
  EXPECT_EQ(v->Use_Mix->getAnchorPoint(), eng::Vec2(0.5f, 0.9f));
  EXPECT_EQ(pictureOf(*v->Use_Water), "V4_Panel_Water.png");
  EXPECT_EQ(placedAndShown(*v->Use_Plate_Butter), local(102, 49));
  EXPECT_EQ(placedAndShown(*v->Use_Mix_2), local(31, -27, -1));
  EXPECT_EQ(placedAndShown(*v->Use_Mix_3), local(32, -54));

  // The tin waits left of the window at x -200, with its batter at scale 0 between a back and a
  // front at 1.5. The oven waits on the other side, at 1300 of 1024.
  EXPECT_EQ(placedAndShown(*v->CB_Back), design(-200, 231, 1.5f));
  EXPECT_EQ(placedAndShown(*v->CB_Lqd), design(-200, 231, 0));
  EXPECT_EQ(placedAndShown(*v->CB_Front), design(-200, 231, 1.5f));
  EXPECT_EQ(placedAndShown(*v->Oven), design(1300, 294));
  // The tin inside the oven is a second set of three sprites, hidden at one shared point until
  // needed.
  for (eng::Sprite* s : {v->Oven_CB_Back, v->Oven_CB_Lqd, v->Oven_CB_Front})
    EXPECT_EQ(placedAndShown(*s), local(193, 138, 0, false));
  EXPECT_EQ(placedAndShown(*v->Oven_Lit), local(194, 106, 0, false));
  EXPECT_EQ(placedAndShown(*v->Oven_Door), local(193, 111));
  EXPECT_EQ(placedAndShown(*v->Oven_Door_Open), local(-13, 106, 0, false));
  EXPECT_EQ(placedAndShown(*v->Oven_Knob), local(303, 236));
  EXPECT_EQ(v->Oven_Knob->getRotation(), 0);
  EXPECT_EQ(placedAndShown(*v->Cake_Plate), design(-200, 200));
  EXPECT_EQ(placedAndShown(*v->Cake), local(164, 123, 0, false));
  for (eng::Sprite* s : {v->Cake_Topping, v->Cake_Cream, v->Cake_Candle}) {
    // All three share one point and z 0, so which one covers the others depends on the order in
    // which they were added.
    EXPECT_EQ(placedAndShown(*s), design(548, 354));
    EXPECT_EQ(s->getTexture(), nullptr) << "no decoration until one is chosen";
  }

  // The category buttons use one scale for both axes, 1.09375 at 1280 by 720, which keeps their
  // shape where the other nodes are stretched unevenly.
  const float mean = (rx + ry) / 2;
  // Buttons count from 1, so entry 0 is a filler. They start at y -100, below the window.
  const float categoryX[4] = {0, 330, 515, 704};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(placedAndShown(*v->CD_Btn[i]), (Placed{{categoryX[i] * rx, -100 * ry}, mean, mean, 0})) << "button " << i;
    EXPECT_EQ(placedAndShown(*v->Side_Panel[i]), design(-200, 244, 1, 15)) << "panel " << i;
  }
  // The first index is the panel and the second the item on it, both from 1: items[2][3] is (75,
  // 102), the place of Side_Cream[3].
  const eng::Vec2 items[4][4] = {{},
                                 {{}, {74, 279}, {74, 173}, {74, 64}},
                                 {{}, {75, 304}, {75, 205}, {75, 102}},
                                 {{}, {73, 286}, {73, 186}, {72, 87}}};
  for (int i = 1; i <= 3; ++i) {
    eng::Sprite* row[4] = {nullptr, v->Side_Candel[i], v->Side_Cream[i], v->Side_Flv[i]};
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(row[c]->getParent(), v->Side_Panel[c]);
      EXPECT_EQ(placedAndShown(*row[c]), local(items[c][i].x, items[c][i].y)) << pictureOf(*row[c]);
    }
  }
  // The hand is already moving along its hint, so its position is left out here and only its scale
  // and z are compared.
  EXPECT_EQ(placedAndShown(*v->Hand_Indic).scaleX, 0.7f * rx);
  EXPECT_EQ(placedAndShown(*v->Hand_Indic).z, 12);
  EXPECT_EQ(placedAndShown(*v->Setting_Btn), design(42, 629));
  EXPECT_EQ(placedAndShown(*v->Next_Btn).position, design(981, 537).position);
}

TEST_P(View4Layout, PlaysToTheEndByTouchesAtThisSize) {
  GameHarness game("", GetParam());
  View4* v = level4::enter(game);
  level4::playToTheEnd(game);
  EXPECT_EQ(v->Tool_Step, 18);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);
  const float rx = GetParam().width / 1024, ry = GetParam().height / 768;
  // The plate started at x -200. Its end point at 1280 by 720 is (686.25, 189.375), so the moves
  // during play must apply the ratios too, not just the first layout.
  EXPECT_EQ(v->Cake_Plate->getPosition(), eng::Vec2(549 * rx, 202 * ry));
  EXPECT_EQ(v->Side_Panel[3]->getPosition(), eng::Vec2(72 * rx, 244 * ry));
}

INSTANTIATE_TEST_SUITE_P(Sizes, View4Layout, ::testing::Values(eng::Size{1024, 768}, eng::Size{1280, 720}),
                         [](const auto& info) {
                           // Test names allow no dots, and std::to_string on a float would give
                           // 1280.000000. The casts make it 1280x720.
                           return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
                         });

TEST(View4Scene, StartsAtTheFlourWithTheHandPointingFromTheBagToTheBowl) {
  GameHarness game;
  View4* v = level4::enter(game);
  EXPECT_EQ(v->Tool_Step, 0);
  EXPECT_EQ(v->Tool_Drag, 0);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(v->Panel_No, 0);
  EXPECT_FALSE(v->Panel_Lock);
  EXPECT_FALSE(v->Candle_Chosen || v->Cream_Chosen || v->Topping_Chosen);
  EXPECT_EQ(v->Log_Index, 1);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 0);
  EXPECT_EQ(v->Hand_Indic->getRotation(), 0);
  // The single action is the hint itself, so a second one left running would be noticed.
  EXPECT_EQ(v->Hand_Indic->getNumberOfRunningActions(), 1u);
  // The hint runs from (754, 442) to the bowl in 1.5 s, then starts again.
  game.driver().wait(0.25);  // halfway: the level ran its actions through the half-second fade
  const eng::Vec2 p = v->Hand_Indic->getPosition();
  EXPECT_GT(p.x, 511);
  EXPECT_LT(p.x, 754);
  // Both slopes are about 0.568, from -138 over -243. Comparing slopes accepts the hand anywhere
  // on the line, so the check does not hang on the exact moment.
  EXPECT_NEAR((p.y - 442) / (p.x - 754), (304.f - 442) / (511 - 754), 1e-3) << "on the line to the bowl";
  for (eng::Sprite* s : {v->Cake_Topping, v->Cake_Cream, v->Cake_Candle}) EXPECT_EQ(s->getParent(), v);
  const auto& children = v->getChildren();
  const auto indexOf = [&](const eng::Node* n) {
    return std::find(children.begin(), children.end(), n) - children.begin();
  };
  // With equal z, a later child draws over an earlier one, so the index in the children list is
  // the stacking order.
  EXPECT_LT(indexOf(v->Cake_Topping), indexOf(v->Cake_Cream));
  EXPECT_LT(indexOf(v->Cake_Cream), indexOf(v->Cake_Candle)) << "the candle draws on top";
}

TEST(View4Scene, EveryTouchEndWritesOneLayoutLineWithAGrowingIndexAlsoWhenNothingIsHit) {
  GameHarness game;
  View4* v = level4::enter(game);
  const size_t from = game.mark();
  game.driver().tap({100, 700});
  level4::useBatterTool(game, View4::kFlour);  // a drag, its release after the pour
  game.driver().tap({512.4f, 99.6f});
  const auto lines = starting(game.lines(from), "log: Side_Cream[");
  // Stops the test here if the number is wrong, because the lines below index the list.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "log: Side_Cream[1]->setPosition(Vec2(SCALE_RATIO_X*100,SCALE_RATIO_Y*700));");
  // The drag gives one line for its release, not one for its start or its moves.
  EXPECT_EQ(lines[1], "log: Side_Cream[2]->setPosition(Vec2(SCALE_RATIO_X*508,SCALE_RATIO_Y*308));");
  // 512.4 becomes 512 and 99.6 becomes 100: the points are rounded, not cut.
  EXPECT_EQ(lines[2], "log: Side_Cream[3]->setPosition(Vec2(SCALE_RATIO_X*512,SCALE_RATIO_Y*100));");
  // The index names the next line to write, so after three lines it stands at 4.
  EXPECT_EQ(v->Log_Index, 4);
}

TEST(View4Scene, TheLayoutLineGivesRawPointsAtAnotherWindowSize) {
  GameHarness game("", {1280, 720});
  level4::enter(game);
  const size_t from = game.mark();
  game.driver().tap({1000, 50});
  // The x stays 1000; divided by the ratio 1.25 it would read 800. The 50 is padded to three
  // characters, hence the blank after the star.
  EXPECT_EQ(starting(game.lines(from), "log: Side_Cream["),
            std::vector<std::string>{"log: Side_Cream[1]->setPosition(Vec2(SCALE_RATIO_X*1000,SCALE_RATIO_Y* 50));"});
}
