// Level 5's scene as built: the layout at the design size and at a window of another aspect,
// the starting state, the girl's outfit from level 3 and the cake from level 4.

#include <gtest/gtest.h>

#include <algorithm>

#include "levels/view5/View5.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/Placement.h"
#include "support/LevelFivePlay.h"

using game::View5;
using testing_support::GameHarness;
using testing_support::Placed;
using testing_support::placed;
using testing_support::pictureOf;
namespace level5 = testing_support::level5;

// These tests build level 5 through the harness and compare the nodes it makes with the design
// numbers, then play the scene on by touches where a later state matters. Play runs in a fixed
// order: enter, open the panel, decorate, open the ring popup, assemble the ring, watch the
// proposal. Choices carried over from other levels travel in the SEL_ globals, which have to be
// set before the scene is entered. The window size is the parameter of this fixture, so each of
// its tests runs once per size.
class View5Layout : public ::testing::TestWithParam<eng::Size> {};

TEST_P(View5Layout, DesignPointsAndScalesStretchWhilePanelAndPopupChildrenStayLocal) {
  const eng::Size size = GetParam();
  GameHarness game("", size);
  View5* v = level5::enter(game);
  // The design space is 1024 × 768. At 1280 × 720 this gives rx = 1.25, ry = 0.9375 and m =
  // 1.09375, so a swapped or forgotten ratio shows up as a different number.
  const float rx = size.width / 1024, ry = size.height / 768, m = (rx + ry) / 2;
  // Stretches position and scale alike: at 1280 × 720 the sofa's (370, 377) becomes (462.5,
  // 353.4375), with scales 1.25 and 0.9375.
  const auto design = [&](float x, float y, float s = 1, int z = 0) { return Placed{{x * rx, y * ry}, s * rx, s * ry, z}; };
  // A hidden node already stands at its final, stretched position; only its scale is zero, so
  // showing it needs no move.
  const auto hidden = [&](float x, float y, int z = 0) { return Placed{{x * rx, y * ry}, 0, 0, z}; };
  // Children of the side panel and the ring popup keep bare design numbers at both sizes, because
  // the parent's scale stretches them. Applying rx and ry here too would count the ratio twice.
  const auto local = [](float x, float y, float s = 1, int z = 0) { return Placed{{x, y}, s, s, z}; };

  EXPECT_EQ(placed(*v->BG), (Placed{{size.width / 2, size.height / 2}, rx, ry, 0}));
  // Only the scale is compared, since the ghost is hopping and its y depends on the moment of the
  // look.
  EXPECT_EQ(placed(*v->Ghost).scaleX, rx);
  EXPECT_EQ(placed(*v->Light_1), hidden(592, 672));
  EXPECT_EQ(placed(*v->Light_2), hidden(592, 672));
  EXPECT_EQ(placed(*v->Use_Obj_1), hidden(589, 725));
  EXPECT_EQ(placed(*v->Use_Obj_3), hidden(458, 115));
  EXPECT_EQ(placed(*v->Use_Obj_4), hidden(753, 455));
  EXPECT_EQ(placed(*v->Use_Obj_5_1), hidden(149, 529));
  EXPECT_EQ(placed(*v->Use_Obj_5_2), hidden(947, 515));
  EXPECT_EQ(placed(*v->Sofa), design(370, 377));
  EXPECT_EQ(placed(*v->Table), design(860, 334));
  EXPECT_EQ(placed(*v->Cake_Plate), design(828, 381, 0.5f));
  EXPECT_EQ(placed(*v->Cake), design(828, 410, 0.5f));
  // The three decorations share one point, so which one covers the others depends on child order
  // alone.
  for (eng::Sprite* top : {v->Cake_Topping, v->Cake_Cream, v->Cake_Candle}) EXPECT_EQ(placed(*top), design(828, 459, 0.5f));
  EXPECT_EQ(placed(*v->Boy), design(575, 1, 0.8f));
  EXPECT_EQ(placed(*v->Girl), design(435, 1));
  EXPECT_EQ(placed(*v->Side_Panel), design(-200, 220));
  // Design x 1200 lies beyond the 1024 wide design space, so the ring button starts off the right
  // edge while the decor button is on screen at 946.
  for (const auto& [button, x] : {std::pair{v->Decor_Btn, 946.0f}, std::pair{v->Ring_Btn, 1200.0f}}) {
    EXPECT_EQ(button->getPosition(), design(x, 60).position);
    EXPECT_EQ(button->getScaleX(), button->getScaleY()) << "one uniform scale";
    // A pulse can be caught at any phase, hence a range in place of one value: 0.984375 to 1.09375
    // at 1280 × 720.
    EXPECT_LE(button->getScaleX(), m) << "pulsing between 0.9 and 1 times the mean ratio";
    EXPECT_GE(button->getScaleX(), 0.9f * m);
  }
  EXPECT_EQ(placed(*v->photo.Popup_BG), hidden(512, 384, 90));
  EXPECT_EQ(placed(*v->photo.Photo_Frame), design(512, 384, 1, 101));
  EXPECT_EQ(placed(*v->photo.Flash), design(512, 384, 1, 150));
  EXPECT_EQ(placed(*v->Ring_BG), hidden(512, 384));
  EXPECT_EQ(placed(*v->Ring_Popup), hidden(512, 384));
  // The hand waits far outside either window at its full design scale, so it is out of sight by
  // position and not by a zero scale.
  EXPECT_EQ(placed(*v->Hand_Indic), design(10000, 100000, 0.7f, 12));
  EXPECT_EQ(v->Hand_Indic->getRotation(), 90);

  // The list: a 130 × 370 window at the panel's local (7, 30) onto five 130 × 100 cells.
  EXPECT_EQ(v->Obj_Scroll->getParent(), v->Side_Panel);
  EXPECT_EQ(v->Obj_Scroll->getPosition(), eng::Vec2(7, 30));
  EXPECT_EQ(v->Obj_Scroll->getContentSize(), eng::Size(130, 370));
  // Five cells of 100 make 500, which leaves 130 of the list to scroll through the 370 high
  // window.
  EXPECT_EQ(v->Obj_Scroll->getInnerContainerSize(), eng::Size(130, 500));
  EXPECT_EQ(v->Obj_Scroll->getScrolledDistance(), 0) << "the top shows first";
  EXPECT_FALSE(v->Obj_Scroll->isBounceEnabled());
  EXPECT_FALSE(v->Obj_Scroll->isScrollBarEnabled());
  EXPECT_TRUE(v->Obj_Scroll->isTouchEnabled());
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(v->Side_Obj[k]->getParent(), v->Obj_Scroll->getInnerContainer());
    // Cell centres count down from the top: button 1 is at y = 450 and button 5 at y = 50, half a
    // cell from the container's edges. The x of 65 is half the 130 width.
    EXPECT_EQ(placed(*v->Side_Obj[k]), local(65, 550 - 100.0f * k)) << "button " << k;
    EXPECT_EQ(v->Right_Mark[k]->getParent(), v->Side_Obj[k]);
    EXPECT_EQ(placed(*v->Right_Mark[k]), local(50, 45)) << "centred on its 100 × 90 button";
  }

  // Entry 0 is filler in all three arrays, so that k runs from 1 to 3 as it does in the scene's
  // own arrays.
  const eng::Vec2 outlines[4] = {{}, {161, 220}, {120, 178}, {204, 178}};
  const eng::Vec2 homes[4] = {{}, {114, 51}, {167, 27}, {207, 28}};
  const float pieceScales[4] = {0, 0.7f, 0.8f, 0.8f};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(placed(*v->Ring_Slot[k]), local(outlines[k].x, outlines[k].y)) << "outline " << k;
    EXPECT_EQ(placed(*v->Slot_Dummy[k]), local(outlines[k].x, outlines[k].y, 0.4f));
    // The hit areas keep a real scale of 0.4 and are unseen through opacity alone; with a zero
    // scale they would have no extent to hit.
    EXPECT_EQ(v->Slot_Dummy[k]->getOpacity(), 0);
    EXPECT_EQ(placed(*v->Ring_Piece[k]), local(homes[k].x, homes[k].y, pieceScales[k])) << "part " << k;
  }
  // Outlines, then hit areas, then parts: the parts draw over the outlines.
  const auto& children = v->Ring_Popup->getChildren();
  // This has to be an ASSERT, because the indexes below would read past the end of a shorter list.
  // Outlines take 0 to 2, hit areas 3 to 5 and parts 6 to 8.
  ASSERT_EQ(children.size(), 9u);
  EXPECT_EQ(children[0], v->Ring_Slot[1]);
  EXPECT_EQ(children[3], v->Slot_Dummy[1]);
  EXPECT_EQ(children[8], v->Ring_Piece[3]);
}

// Runs the whole level at each size, since touches have to land on stretched nodes. Each helper
// leaves the scene in the state the next one starts from, so their order can't change.
TEST_P(View5Layout, PlaysToTheEndByTouchesAtThisSize) {
  GameHarness game("", GetParam());
  View5* v = level5::enter(game);
  const float rx = GetParam().width / 1024, ry = GetParam().height / 768;
  level5::openPanel(game);
  // The panel has slid in from design x -200 to 74, with its y unchanged.
  EXPECT_EQ(v->Side_Panel->getPosition(), eng::Vec2(74 * rx, 220 * ry));
  level5::decorate(game);
  // This node had scale zero when the scene was built; decorating has to bring it to rx and ry,
  // not to a plain 1.
  EXPECT_EQ(v->Use_Obj_5_2->getScaleX(), rx) << "placed at the design scale";
  EXPECT_EQ(v->Use_Obj_5_2->getScaleY(), ry);
  // Once decorating is done, the ring button has come from x = 1200 to 946, the place where the
  // decor button began.
  EXPECT_EQ(v->Ring_Btn->getPosition(), eng::Vec2(946 * rx, 60 * ry));
  level5::openRingPopup(game);
  EXPECT_EQ(v->Ring_Popup->getScaleX(), rx) << "an open popup has the design scale";
  EXPECT_EQ(v->Ring_Popup->getScaleY(), ry);
  level5::assembleRing(game);
  level5::watchProposal(game);
  EXPECT_EQ(v->Done_Btn->getOpacity(), 255);
}

// At 1024 × 768 both ratios are 1 and stretching changes nothing; 1280 × 720 is the size that
// tells rx, ry and their mean apart.
INSTANTIATE_TEST_SUITE_P(Sizes, View5Layout, ::testing::Values(eng::Size{1024, 768}, eng::Size{1280, 720}),
                         [](const auto& info) {
                           // The casts drop the decimals. std::to_string on a float would write
                           // "1280.000000", and a dot isn't allowed in a GoogleTest name.
                           return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
                         });

TEST(View5Scene, StartsWaitingWithNothingPlacedAndOnlyTheDecorButtonReachable) {
  GameHarness game;
  View5* v = level5::enter(game);
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(v->Right_Mark[k]->isVisible()) << "tick " << k;
  EXPECT_FALSE(v->Decor_Lock);
  EXPECT_FALSE(v->Ring_Busy);
  EXPECT_TRUE(v->Piece_Lock);
  EXPECT_EQ(v->Piece_Drag, 0);
  EXPECT_EQ(v->Log_Index, 1);
  EXPECT_EQ(v->Done_Btn->getOpacity(), 0);
  for (eng::Node* moving : {v->Ghost, v->Light_2, v->Decor_Btn, v->Ring_Btn})
    EXPECT_EQ(moving->getNumberOfRunningActions(), 1u) << "hops, blinks or pulses for ever";
  for (eng::SkeletonNode* who : {v->Boy, v->Girl}) {
    EXPECT_EQ(who->currentAnimation(0), "Idle_EB");
    // attachmentOf gives an empty string for a slot that shows nothing, so neither of them wears
    // the ring yet.
    EXPECT_EQ(who->attachmentOf("ring-used"), "");
  }
  // Both start outside the ghost's range, so the first frame replaces them. The 150 frames make up
  // the 2.5 s cycle at 60 frames a second.
  float highest = 0, lowest = 1000;
  for (int frame = 0; frame < 150; ++frame) {  // one cycle: two hops in 2 s, 0.5 s of rest
    game.driver().frames(1);
    EXPECT_EQ(v->Ghost->getPosition().x, 564) << "hops in place";
    highest = std::max(highest, v->Ghost->getPosition().y);
    lowest = std::min(lowest, v->Ghost->getPosition().y);
  }
  EXPECT_EQ(lowest, 568);
  // The rest height is held for many frames and can be compared exactly, but a frame need not fall
  // right on the peak of a hop, so the top gets a tolerance.
  EXPECT_NEAR(highest, 578, 0.1);
}

// --- the girl's outfit and the cake ------------------------------------------------------

namespace {
// One choice of level 3 and the slots it has to fill. A number is the suffix of an item slot, and
// 0 stands for nothing chosen: dress 4 adds "dress4", while dress 0 leaves "dressD" alone.
struct Outfit {
  const char* name;
  int dress, earring, necklace, shoes;
  std::vector<std::string> shown;  // the item slots with an attachment, "dressD" included
};

// GoogleTest prints a parameter with this operator, so a failure shows the outfit's name instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Outfit& o) { return out << o.name; }

// The item slots that show something, in slot order.
std::vector<std::string> shownItems(const eng::SkeletonNode& girl) {
  std::vector<std::string> shown;
  // The default dress has a letter for a suffix, so the numbered loop below can't reach it. Taking
  // it first also fixes its place at the head of the expected lists.
  if (!girl.attachmentOf("dressD").empty()) shown.push_back(girl.attachmentOf("dressD"));
  for (const char* category : {"dress", "earing", "necklace", "shoe"})
    for (int n = 1; n <= 8; ++n) {
      const std::string slot = category + std::to_string(n);
      // Collects the attachment's name, not the slot's, so a wrong item in the right slot fails as
      // well.
      if (!girl.attachmentOf(slot).empty()) shown.push_back(girl.attachmentOf(slot));
    }
  return shown;
}
}  // namespace

class View5Outfit : public ::testing::TestWithParam<Outfit> {};

TEST_P(View5Outfit, TheGirlWearsWhatLevelThreeChoseOverTheDefaultDressThroughTheWholeProposal) {
  const Outfit o = GetParam();
  GameHarness game;
  // The choices go in after the harness is made and before the level is entered, so the scene is
  // built with them.
  SEL_DRESS = o.dress;
  SEL_EARRING = o.earring;
  SEL_NACK = o.necklace;
  SEL_SHOES = o.shoes;
  View5* v = level5::enter(game);
  EXPECT_EQ(shownItems(*v->Girl), o.shown) << "built";
  level5::openPanel(game);
  level5::decorate(game);
  level5::openRingPopup(game);
  level5::assembleRing(game);
  // The three looks come 1.05, 1.75 and 3.75 s after the ring is assembled. The animation name in
  // each message tells which step lost an item.
  game.driver().wait(1.05);  // each step of the proposal resets her skeleton
  EXPECT_EQ(shownItems(*v->Girl), o.shown) << v->Girl->currentAnimation(0);
  game.driver().wait(0.7);
  EXPECT_EQ(shownItems(*v->Girl), o.shown) << v->Girl->currentAnimation(0);
  game.driver().wait(2);
  EXPECT_EQ(shownItems(*v->Girl), o.shown) << v->Girl->currentAnimation(0);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, View5Outfit,
    ::testing::Values(Outfit{"LevelThreeSkipped", 0, 0, 0, 0, {"dressD"}},
                      Outfit{"DressFourOnly", 4, 0, 0, 0, {"dressD", "dress4"}},
                      Outfit{"Everything", 8, 1, 5, 3, {"dressD", "dress8", "earing1", "necklace5", "shoe3"}},
                      Outfit{"JewelleryWithoutADress", 0, 7, 2, 0, {"dressD", "earing7", "necklace2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(View5Scene, TheCakeIsTheOneLevelFourDecoratedOrTheFirstOfEachWhenItWasSkipped) {
  struct Case {
    bool levelFourPlayed;
    int candle, cream, topping;
  };
  // The first case writes no globals and so tests the starting values. The second gives each part
  // its own number, 3, 2 and 1, so two mixed-up choices can't pass.
  for (const Case c : {Case{false, 1, 1, 1}, Case{true, 3, 2, 1}, Case{true, 2, 3, 3}}) {
    GameHarness game;  // the choices start at 1, as at a launch where level 4 was never played
    if (c.levelFourPlayed) {
      SEL_Candl = c.candle;
      SEL_Crem = c.cream;
      SEL_Toping = c.topping;
    }
    View5* v = level5::enter(game);
    EXPECT_EQ(v->Cake_Candle->getTexture()->name, "V4_Use_Candal_" + std::to_string(c.candle) + ".png");
    EXPECT_EQ(v->Cake_Cream->getTexture()->name, "V4_Use_Cream_" + std::to_string(c.cream) + ".png");
    EXPECT_EQ(v->Cake_Topping->getTexture()->name, "V4_Use_Flv_" + std::to_string(c.topping) + ".png");
    // Candles over cream over topping, all over the cake.
    const auto& order = v->getChildren();
    // Gives a node's index among the scene's children; of siblings with equal z, the later one
    // draws on top.
    const auto at = [&](const eng::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(at(v->Cake), at(v->Cake_Topping));
    EXPECT_LT(at(v->Cake_Topping), at(v->Cake_Cream));
    EXPECT_LT(at(v->Cake_Cream), at(v->Cake_Candle));
  }
}
