// Level 5's decoration stage: the decor button, the five decoration buttons in their scrolling
// list, the ring button taking the decor button's place, and the layout log of every touch.

#include <gtest/gtest.h>

#include <cstdio>

#include "levels/view5/View5.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelFivePlay.h"

using game::View5;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::starting;
using testing_support::tapNode;
using testing_support::withoutLayoutLog;
namespace level5 = testing_support::level5;

namespace {
using Decor = eng::Sprite* View5::*;
// Takes level 5 through its decoration stage, from the decor button to the arrival of the ring
// button. A tap on the decor button brings in the side panel, a list button puts up its sprites
// and its tick, and the fifth decoration sends panel and decor button away before the ring button
// slides in. Decor_Lock keeps the main buttons from answering until that exchange is over.
// Decorations are named by pointers to members, so that a case can list them before any scene
// exists. The last test runs at two window sizes, since it deals with raw touch points.
const Decor kAllDecorations[] = {&View5::Use_Obj_1, &View5::Light_1,     &View5::Light_2,    &View5::Use_Obj_3,
                                 &View5::Use_Obj_4, &View5::Use_Obj_5_1, &View5::Use_Obj_5_2};

// The decorations shown (at the design scale, 1 at 1024 × 768); the others must still be at 0.
std::vector<Decor> shownDecorations(const View5& v) {
  std::vector<Decor> shown;
  // The result follows the order of the table, so the expected lists of the cases must name their
  // sprites in that order too.
  for (Decor d : kAllDecorations) {
    const eng::Sprite& s = *(v.*d);
    // Exactly 1 counts as shown and exactly 0 as hidden. Any scale between them means an animation
    // is running and fails the test that called.
    if (s.getScaleX() == 1 && s.getScaleY() == 1) shown.push_back(d);
    else EXPECT_EQ(s.getScaleX(), 0) << "a decoration is hidden or fully placed";
  }
  return shown;
}
}  // namespace

TEST(View5Decor, TheDecorButtonAnswersOneTapAndStopsPulsingThere) {
  GameHarness game;
  View5* v = level5::enter(game);
  const size_t from = game.mark();
  tapNode(game, *v->Decor_Btn);
  EXPECT_TRUE(v->Decor_Lock);
  // Every touch end writes a layout line, so these are filtered out before the whole log is
  // compared.
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{"sound: item_selection_3.mp3"});
  game.driver().wait(0.5);
  EXPECT_EQ(v->Decor_Btn->getNumberOfRunningActions(), 0u) << "the pulse ended with the tap";
  EXPECT_EQ(v->Decor_Btn->getScaleX(), 1) << "back at the mean ratio after the press";
  EXPECT_EQ(v->Side_Panel->getPosition(), eng::Vec2(74, 220));

  // The lock is still set from the first tap, so this one must leave neither a sound nor any other
  // line.
  const size_t again = game.mark();
  tapNode(game, *v->Decor_Btn);
  EXPECT_EQ(withoutLayoutLog(game.lines(again)), std::vector<std::string>{});
}

namespace {
// One list button with what it must do: its number from 1, the sound file without the log's
// prefix, and the sprites it puts up in the order of kAllDecorations.
struct DecorationCase {
  int k;
  const char* sound;
  std::vector<Decor> shown;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the struct
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const DecorationCase& c) { return out << "button " << c.k; }
}  // namespace

class View5Decoration : public ::testing::TestWithParam<DecorationCase> {};

TEST_P(View5Decoration, PutsItsDecorationsUpAtOnceWithItsSoundAndTicksItselfOnce) {
  const DecorationCase c = GetParam();
  GameHarness game;
  View5* v = level5::enter(game);
  level5::openPanel(game);
  // Marked after the panel has opened, so the decor button's own sound stays out.
  const size_t from = game.mark();
  level5::tapDecoration(game, c.k);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{std::string("sound: ") + c.sound});
  EXPECT_EQ(shownDecorations(*v), c.shown) << "at once, no animation";
  // Checks all five ticks, so a button that also ticks a neighbour fails.
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(v->Right_Mark[j]->isVisible(), j == c.k) << "tick " << j;

  const size_t again = game.mark();
  level5::tapDecoration(game, c.k);
  EXPECT_EQ(withoutLayoutLog(game.lines(again)), std::vector<std::string>{}) << "no sound, no change";
  EXPECT_EQ(shownDecorations(*v), c.shown);
  // Only button 2 has sprites that stay in motion, and the second tap must not have stopped them.
  if (c.k == 2) {
    EXPECT_GT(v->Light_2->getNumberOfRunningActions(), 0u) << "the bulbs keep blinking";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, View5Decoration,
    ::testing::Values(DecorationCase{1, "0.mp3", {&View5::Use_Obj_1}},
                      DecorationCase{2, "1 6.mp3", {&View5::Light_1, &View5::Light_2}},
                      DecorationCase{3, "2.mp3", {&View5::Use_Obj_3}}, DecorationCase{4, "3.mp3", {&View5::Use_Obj_4}},
                      DecorationCase{5, "99.mp3", {&View5::Use_Obj_5_1, &View5::Use_Obj_5_2}}),
    [](const auto& info) { return "Button" + std::to_string(info.param.k); });

TEST(View5Decor, DraggingTheListScrollsItWithoutPlacingTheButtonUnderTheFinger) {
  GameHarness game;
  View5* v = level5::enter(game);
  level5::openPanel(game);
  const size_t from = game.mark();
  // The drag asks for 150 but the list has just 130 to give, so the distance is held at that end.
  level5::scrollList(game, 150);  // starts on button 3
  EXPECT_EQ(v->Obj_Scroll->getScrolledDistance(), 130) << "stops at the bottom: no bounce";
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(v->Right_Mark[k]->isVisible());
  // The button still exists at its scrolled position, so the tap lands on its place. It must not
  // answer, because that place is outside the visible part of the list.
  tapNode(game, *v->Side_Obj[1]);  // scrolled out of the list's window
  EXPECT_FALSE(v->Right_Mark[1]->isVisible());
}

class View5RingOffered : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(View5RingOffered, AfterTheFifthDecorationInAnyOrderTheRingButtonTakesTheDecorButtonsPlace) {
  const std::vector<int> order = GetParam();
  GameHarness game;
  View5* v = level5::enter(game);
  level5::openPanel(game);
  // Leaves the last button for later: the order 3, 1, 5, 2, 4 taps 3, 1, 5 and 2 here. Adding to i
  // instead of subtracting from size() keeps the unsigned arithmetic from wrapping.
  for (size_t i = 0; i + 1 < order.size(); ++i) level5::tapDecoration(game, order[i]);
  // As long as the whole exchange takes after the fifth decoration, so one started too early would
  // have shown by now.
  game.driver().wait(1);
  EXPECT_EQ(v->Side_Panel->getPosition(), eng::Vec2(74, 220)) << "four are not enough";
  EXPECT_EQ(v->Ring_Btn->getPosition(), eng::Vec2(1200, 60));

  level5::tapDecoration(game, order.back());
  // The exchange has two halves: within the first 0.5 s the panel and the decor button leave, and
  // in the next 0.5 s the ring button travels from x 1200 to 946.
  game.driver().wait(0.5);
  EXPECT_EQ(v->Side_Panel->getPosition(), eng::Vec2(-200, 220));
  EXPECT_EQ(v->Decor_Btn->getPosition(), eng::Vec2(1200, 60));
  EXPECT_EQ(v->Ring_Btn->getPosition(), eng::Vec2(1200, 60)) << "it waits half a second";
  game.driver().wait(0.5);
  EXPECT_EQ(v->Ring_Btn->getPosition(), eng::Vec2(946, 60));
  EXPECT_GT(v->Ring_Btn->getNumberOfRunningActions(), 0u) << "and keeps pulsing";
}

INSTANTIATE_TEST_SUITE_P(Orders, View5RingOffered,
                         ::testing::Values(std::vector<int>{1, 2, 3, 4, 5}, std::vector<int>{5, 4, 3, 2, 1},
                                           std::vector<int>{3, 1, 5, 2, 4}),
                         [](const auto& info) {
                           std::string name = "Order";
                           for (int k : info.param) name += std::to_string(k);
                           return name;
                         });

TEST(View5Decor, TheRingButtonIgnoresTapsUntilItHasArrived) {
  GameHarness game;
  View5* v = level5::enter(game);
  level5::openPanel(game);
  for (int k = 1; k <= 4; ++k) level5::tapDecoration(game, k);
  // The decor button and the ring button use the same spot one after the other, so one point can
  // test both.
  const eng::Vec2 place{946, 60};
  game.driver().tap(place);  // the locked decor button is still there; the ring is off screen
  EXPECT_FALSE(v->Ring_Busy);

  level5::tapDecoration(game, 5);
  const size_t from = game.mark();
  game.driver().wait(0.93);  // the ring button is nearly there and already covers the place
  // Proves that the tap would hit the button. Without this, a tap that simply missed would look
  // like one that was refused.
  ASSERT_TRUE(v->Ring_Btn->getBoundingBox().containsPoint(place));
  game.driver().tap(place);
  EXPECT_FALSE(v->Ring_Busy);
  EXPECT_TRUE(v->Decor_Lock);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});

  // 1.13 s after the fifth decoration in all, past the full second of the slide.
  game.driver().wait(0.2);  // All_Touch_Eanble has run
  EXPECT_FALSE(v->Decor_Lock);
  game.driver().tap(place);
  EXPECT_TRUE(v->Ring_Busy);
  EXPECT_TRUE(v->Decor_Lock) << "for the rest of the scene";
}

class View5LayoutLog : public ::testing::TestWithParam<eng::Size> {};

TEST_P(View5LayoutLog, EveryTouchEndWritesOneNumberedLineInLayerPoints) {
  GameHarness game("", GetParam());
  View5* v = level5::enter(game);
  const float rx = GetParam().width / 1024, ry = GetParam().height / 768;
  const size_t from = game.mark();
  // Multiplied by the ratios, so that the tap hits the same empty spot of the room at both sizes.
  game.driver().tap({500 * rx, 300 * ry});        // nothing there
  tapNode(game, *v->Decor_Btn);                    // a branch of the level
  game.driver().wait(0.5);
  level5::scrollList(game, 150);                   // a drag of the list
  level5::tapDecoration(game, 4);                  // a list button
  // Start and end differ, which lets the last line show which of the two points is written.
  game.driver().touchDown({600 * rx, 400 * ry});   // a touch that ends elsewhere
  game.driver().touchUp({610 * rx, 405 * ry});
  const auto lines = starting(game.lines(from), "log: Side_Obj[");
  ASSERT_EQ(lines.size(), 5u);
  // Builds the expected text with the same rounding and a width of three: 405 times 0.9375 is
  // 379.6875 and must be logged as 380.
  const auto line = [](int n, float x, float y) {
    char text[120];
    std::snprintf(text, sizeof text, "log: Side_Obj[%d]->setPosition(Vec2(SCALE_RATIO_X*%3.0f,SCALE_RATIO_Y*%3.0f));", n,
                  x, y);
    return std::string(text);
  };
  EXPECT_EQ(lines[0], line(1, 500 * rx, 300 * ry)) << "the first line of a new scene is number 1";
  EXPECT_EQ(lines[4], line(5, 610 * rx, 405 * ry)) << "where the touch ended, not divided by the ratios";
  // Five lines have been written, so the next number is 6.
  EXPECT_EQ(v->Log_Index, 6);
}

INSTANTIATE_TEST_SUITE_P(Sizes, View5LayoutLog, ::testing::Values(eng::Size{1024, 768}, eng::Size{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
                         });
