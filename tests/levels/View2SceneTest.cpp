// Level 2's scene as built, at the design size and at a window of another aspect.

#include <gtest/gtest.h>

#include <algorithm>

#include "levels/view2/View2.h"
#include "support/GameHarness.h"
#include "support/Placement.h"
#include "support/LevelTwoPlay.h"

using game::View2;
using testing_support::GameHarness;
using testing_support::Placed;
using testing_support::placed;
using testing_support::pictureOf;
namespace level2 = testing_support::level2;

class View2Layout : public ::testing::TestWithParam<eng::Size> {};

// At 1024x768 both factors are 1 and a stretched value equals a raw one; the 1280x720 run, with rx
// 1.25 and ry 0.9375, is the one that tells them apart.
TEST_P(View2Layout, DesignPointsAndScalesStretchWhileTheToolChildrenAndThePaintLayerStayRaw) {
  const eng::Size size = GetParam();
  GameHarness game("", size);
  View2* v = level2::enter(game);
  const float rx = size.width / 1024, ry = size.height / 768;
  // Turns a design point and scale into the expected placement: (543, 224) becomes (678.75, 210)
  // at 1280x720, with scales 1.25 and 0.9375.
  const auto design = [&](float x, float y, int z = 0, float sx = 1, float sy = 1) {
    return Placed{{x * rx, y * ry}, sx * rx, sy * ry, z};
  };

  EXPECT_EQ(placed(*v->BG), (Placed{{size.width / 2, size.height / 2}, rx, ry, 0}));
  for (const eng::Sprite* layer : {v->Char, v->Char_Eyeball, v->Char_Liner}) EXPECT_EQ(placed(*layer), design(543, 224));
  EXPECT_EQ(placed(*v->Char_Hair), design(543, 224, 5));
  EXPECT_EQ(placed(*v->Char_Hand), design(543, 224, 10));
  EXPECT_EQ(placed(*v->Use_Mask), design(611, 501));
  EXPECT_EQ(placed(*v->Brow_Hair[1]), design(548, 537, 5));
  EXPECT_EQ(placed(*v->Brow_Hair[2]), design(575, 537, 5));
  EXPECT_EQ(placed(*v->Brow_Hair[3]), design(639, 531, 5));
  EXPECT_EQ(placed(*v->Panel), design(512, 125, 10));
  EXPECT_EQ(placed(*v->Panel_Mask), design(67, 154, 10));
  EXPECT_EQ(placed(*v->Panel_Shower), design(249, 174, 10));
  EXPECT_EQ(placed(*v->Panel_Stemer), design(916, 187, 10));
  // The samples take the same scale on both axes, half the mean of rx and ry: 0.5 at the design
  // size, about 0.547 at 1280x720.
  EXPECT_EQ(placed(*v->extrahair[1]), (Placed{design(544, 547).position, (rx + ry) / 4, (rx + ry) / 4, 20}));
  EXPECT_EQ(placed(*v->extrahair[86]), (Placed{design(555, 454).position, (rx + ry) / 4, (rx + ry) / 4, 20}));
  // The drops have been dripping since the scene was built (its fade runs its actions): each
  // is somewhere within 20 below its rest point.
  const eng::Vec2 dropRest[8] = {{}, {582, 559}, {636, 561}, {614, 492}, {563, 475}, {664, 474}, {577, 442}, {627, 426}};
  for (int i = 1; i <= 7; ++i) {
    const Placed drop = placed(*v->Water_Drop[i]);
    // The drop's own y goes into the expected value, so this line checks x, scale and z; the two
    // range checks below cover y.
    EXPECT_EQ(drop, (Placed{{dropRest[i].x * rx, drop.position.y}, 0.6f * rx, 0.5f * ry, 10})) << "drop " << i;
    EXPECT_LE(drop.position.y, dropRest[i].y * ry);
    EXPECT_GE(drop.position.y, (dropRest[i].y - 20) * ry);
  }
  EXPECT_EQ(placed(*v->Use_Brush), design(100000, 100000, 10));
  EXPECT_EQ(placed(*v->Use_Shower), design(10000, 100000, 10));
  EXPECT_EQ(placed(*v->Use_Stemer), design(100000, 10000, 10));
  EXPECT_EQ(placed(*v->Tool_Dummy), design(100000, 100000, -100, 0.5f, 0.5f));
  // The particles are children of the held shower and steamer, so these are raw offsets inside a
  // parent that already carries the stretch.
  EXPECT_EQ(placed(*v->Shower_Particle), (Placed{{63, 152}, 1, 1, -1}));
  EXPECT_EQ(placed(*v->Steam_Particle), (Placed{{72, 89}, 1, 1, -1}));
  EXPECT_EQ(v->Shower_Particle->getParent(), v->Use_Shower);
  EXPECT_EQ(v->Steam_Particle->getParent(), v->Use_Stemer);
  EXPECT_EQ(placed(*v->Paint_Layer), (Placed{design(512, 384).position, 1, 1, 3}));
  // The layer's content is as large as the window, so its scale must stay 1; stretched as well, it
  // would no longer match the window.
  EXPECT_EQ(v->Paint_Layer->getContentSize(), size);
  EXPECT_EQ(placed(*v->Brush_Stamp), (Placed{{1000000, 100000}, rx + ry, rx + ry, -100}));
  // With this blend the stamp adds no colour: what lies under it is multiplied by one minus the
  // stamp's alpha, so full alpha wipes it to 0 and half alpha leaves half.
  EXPECT_EQ(v->Brush_Stamp->getBlendFunc(), (eng::BlendFunc{eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha}));
  EXPECT_EQ(v->Next_Btn->getPosition(), design(981, 537).position);  // pulsing
  EXPECT_EQ(v->Next_Btn->getLocalZOrder(), 5);
  EXPECT_EQ(placed(*v->More_Btn).z, 5);
  EXPECT_EQ(placed(*v->Setting_Btn), design(42, 629, 5));

  // An anchor is the point of the picture, as a fraction of its size, that lies at the node's
  // position, so another anchor would shift the picture against the finger.
  const auto anchors = std::vector<eng::Vec2>{v->Use_Brush->getAnchorPoint(), v->Use_Shower->getAnchorPoint(),
                                              v->Use_Towel->getAnchorPoint(), v->Use_Pluker->getAnchorPoint(),
                                              v->Use_Stemer->getAnchorPoint()};
  EXPECT_EQ(anchors, (std::vector<eng::Vec2>{{0.3f, 0.1f}, {0.2f, 0.1f}, {0.5f, 0.5f}, {0.1f, 0.1f}, {0.5f, 0.1f}}));
}

// A touch test that mixed raw and stretched points could pass at the design size and stall at the
// other.
TEST_P(View2Layout, PlaysToTheEndByTouchesAtThisSize) {
  GameHarness game("", GetParam());
  View2* v = level2::enter(game);
  level2::playToTheEnd(game);
  EXPECT_EQ(v->Tool_Step, View2::kFinished);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Sizes, View2Layout, ::testing::Values(eng::Size{1024, 768}, eng::Size{1280, 720}),
                         [](const auto& info) {
                           // Test names may hold just letters, digits and underscores, so the
                           // floats are cut to int first; 1024.0f would otherwise give
                           // "1024.000000".
                           return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
                         });

TEST(View2Scene, StartsWithOnlyTheBrushHoppingAndEverythingToDoStillHidden) {
  GameHarness game;
  View2* v = level2::enter(game);
  EXPECT_EQ(v->Tool_Step, 0);
  EXPECT_EQ(v->Tool_Drag, 0);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(v->Log_Index, 1);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 0);
  // The single running action is the hop of the tool whose turn it is.
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(level2::trayTool(*v, k)->getNumberOfRunningActions(), k == 1 ? 1u : 0u) << "tray tool " << k;
  EXPECT_FALSE(v->Use_Mask->isVisible());
  EXPECT_FALSE(v->Shower_Particle->isVisible());
  EXPECT_FALSE(v->Steam_Particle->isVisible());
  for (int i = 1; i <= View2::kSamples; ++i) EXPECT_FALSE(v->extrahair[i]->isVisible());
  for (int i = 1; i <= View2::kDrops; ++i) {
    EXPECT_FALSE(v->Water_Drop[i]->isVisible());
    EXPECT_EQ(v->Water_Drop[i]->getNumberOfRunningActions(), 1u) << "drop " << i << " drips from the start";
  }
  EXPECT_EQ((std::vector<std::string>{pictureOf(*v->Brow_Hair[1]), pictureOf(*v->Brow_Hair[2]), pictureOf(*v->Brow_Hair[3])}),
            (std::vector<std::string>{"V2_Eyebrow_1.png", "V2_Eyebrow_4.png", "V2_Eyebrow_1.png"}));
  EXPECT_EQ(pictureOf(*v->Use_Pluker), "V2_Use_Pluker_1.png");

  const auto& pixels = v->Paint_Layer->image().pixels;
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](eng::Pixel p) { return p == 0; }))
      << "the paint layer starts empty, so the face shows directly";
}

TEST(View2Scene, ThePaintLayerDrawsOverTheFaceAndTheMaskAndUnderTheHairAndTheTray) {
  GameHarness game;
  View2* v = level2::enter(game);
  level2::takeTool(game, 1);
  level2::moveTipTo(game, 1, {611, 501});  // the first stroke puts the mask under the paint
  const auto& order = v->getChildren();
  // Brow pieces and hair share z 5, and the tray and the hand share z 10, so the z values alone
  // cannot settle who covers whom; the place in the child list does.
  const auto at = [&](const eng::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
  // The mask is built at z 0; the first stroke lifts it to 2, between the face at 0 and the paint
  // layer at 3.
  EXPECT_EQ(v->Use_Mask->getLocalZOrder(), 2);
  EXPECT_LT(at(v->Char_Liner), at(v->Use_Mask));
  EXPECT_LT(at(v->Use_Mask), at(v->Paint_Layer));
  EXPECT_LT(at(v->Paint_Layer), at(v->Brow_Hair[1]));
  EXPECT_LT(at(v->Brow_Hair[3]), at(v->Char_Hair)) << "the pieces lie under the hair until plucked";
  EXPECT_LT(at(v->Char_Hair), at(v->Panel));
  EXPECT_LT(at(v->Panel), at(v->Char_Hand));
  EXPECT_LT(at(v->Brush_Stamp), at(v->BG)) << "the stamp is never seen in the scene";
}
