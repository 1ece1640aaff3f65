// Level 1's popups: choosing and giving the rose, writing and decorating the diary.
//
// The skeletons are checked through what the level asks of them (the animation on track 0 and
// the attachment of each rose slot), not through their drawn pixels.

#include <gtest/gtest.h>

#include "levels/view1/View1.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelOnePlay.h"

using game::View1;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::starting;
using testing_support::tapNode;
namespace level1 = testing_support::level1;

namespace {
// Follows level 1's rose and diary popups through time, with waits that land between two known
// moments of an animation. The tests share one way in: the earlier tools are played with the
// helpers, since a tool answers only in its turn, and then the popup's own buttons are tapped.
// What is checked is the step, the locks, the ticks and the trace, and for the two figures the
// pose string built from these slots. Entry 0 is null so that a rose's number, 1 to 4, is also its
// index here.
const char* const kSlots[5] = {nullptr, "rose/yellow", "rose/pink", "rose/red", "rose/black"};

// The animation on track 0 and which rose the skeleton shows (0 none, 1–4, -1 several).
std::string pose(const eng::SkeletonNode& who) {
  // The first slot that holds its own rose sets the number; a second filled slot, or a slot with a
  // foreign attachment, gives -1, and that stays. With slots 2 and 4 filled, shown goes 0, 2, -1.
  int shown = 0;
  for (int i = 1; i <= 4; ++i)
    if (!who.attachmentOf(kSlots[i]).empty()) shown = (shown == 0 && who.attachmentOf(kSlots[i]) == kSlots[i]) ? i : -1;
  return who.currentAnimation(0) + " rose " + std::to_string(shown);
}

// Returns right after the tap on tool 3, while the popup is still opening and Rose_Lock is set. A
// caller that wants to choose a rose has to wait first.
View1* openRosePopup(GameHarness& game) {
  View1* v = level1::enter(game);
  level1::placeBook(game);
  level1::dustTheRoom(game);
  level1::tapTool(game, 3);
  return v;
}
}  // namespace

TEST(View1Rose, ARoseTappedWhileThePopupOpensDoesNothing) {
  GameHarness game;
  View1* v = openRosePopup(game);
  game.driver().wait(0.5);
  const size_t from = game.mark();
  tapNode(game, *v->Panel_Rose[2]);
  EXPECT_EQ(v->Rose_Choice, 0);
  EXPECT_EQ(countOf(game.lines(from), "sound: Cream.mp3"), 0);
  // 0.5 + 0.3 = 0.8 s since the tap on the tool, by which time the lock is off.
  game.driver().wait(0.3);
  EXPECT_FALSE(v->Rose_Lock) << "choosable 0.8 s after the tap";
  tapNode(game, *v->Panel_Rose[2]);
  EXPECT_EQ(v->Rose_Choice, 2);
}

TEST(View1Rose, OfTwoQuickTapsOnlyTheFirstRoseCounts) {
  GameHarness game;
  View1* v = openRosePopup(game);
  game.driver().wait(1);
  const size_t from = game.mark();
  // The higher number goes first, so a choice that took the last tap or the lowest rose would be
  // noticed. No wait lies between the taps.
  tapNode(game, *v->Panel_Rose[4]);
  tapNode(game, *v->Panel_Rose[1]);
  EXPECT_EQ(v->Rose_Choice, 4);
  const auto lines = game.lines(from);
  EXPECT_EQ(countOf(lines, "sound: Cream.mp3"), 1);
  EXPECT_EQ(countOf(lines, "log: 4"), 1);
  EXPECT_EQ(countOf(lines, "log: 1"), 0);
}

// The parameter is the rose's number, used as index into Panel_Rose and kSlots alike.
class RoseGiving : public ::testing::TestWithParam<int> {};

// The waits add up from the tap on the rose, so a change to one of them shifts each check after
// it. The rose must be seen in one hand at a time: the pose strings of both figures are compared
// at each moment.
TEST_P(RoseGiving, TheChosenRoseGoesFromTheBoysHandToTheGirlsAndStaysThere) {
  const int rose = GetParam();
  GameHarness game;
  View1* v = openRosePopup(game);
  game.driver().wait(1);
  tapNode(game, *v->Panel_Rose[rose]);  // the choice: t = 0
  const std::string r = std::to_string(rose);

  game.driver().wait(1.2);  // the popup closes and the boy holds the rose
  EXPECT_EQ(pose(*v->Boy), "Rose_EB rose " + r);
  EXPECT_EQ(pose(*v->Girl), "Idle_EB rose 0");
  game.driver().wait(0.5);  // 1.7 s: the input is free again, but only for the frame
  // Touch_Lock is off here, but at step 4 no tool has its turn, so the panel still does not
  // answer.
  EXPECT_FALSE(v->Touch_Lock);
  EXPECT_EQ(v->Tool_Step, 4);
  game.driver().wait(0.5);  // 2.2 s
  EXPECT_EQ(pose(*v->Boy), "Give_Rose_1 rose " + r);
  EXPECT_EQ(pose(*v->Girl), "Take_Rose_1 rose 0");
  game.driver().wait(1);  // 3.2 s: the rose has changed hands
  EXPECT_EQ(pose(*v->Boy), "Give_Rose_2 rose 0");
  EXPECT_EQ(pose(*v->Girl), "Take_Rose_2 rose " + r);
  EXPECT_FALSE(v->Right_Mark[3]->isVisible());
  game.driver().wait(1.5);  // 4.7 s
  EXPECT_EQ(pose(*v->Boy), "Happy_EB rose 0");
  EXPECT_EQ(pose(*v->Girl), "Happy_EB rose " + r);
  EXPECT_TRUE(v->Right_Mark[3]->isVisible());
  EXPECT_EQ(v->Tool_Step, 5);
  // A running action on the next tool is the hint that its turn has come.
  EXPECT_GT(v->Side_Tool[4]->getNumberOfRunningActions(), 0u);

  level1::writeDiary(game);
  level1::decorateDiary(game);
  // Both diary popups have opened and closed by now, and neither may reset the girl's slot or
  // animation.
  EXPECT_EQ(pose(*v->Girl), "Happy_EB rose " + r) << "she keeps it to the end";
}

// Adding 5 skips "rose/", which leaves "yellow" and so on; a slash is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Roses, RoseGiving, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return std::string(kSlots[info.param] + 5); });

TEST(View1Rose, WhileTheRoseIsGivenTheSettingsAnswerButNoTool) {
  GameHarness game;
  View1* v = openRosePopup(game);
  game.driver().wait(1);
  tapNode(game, *v->Panel_Rose[1]);
  // 2 s after the choice lies between 1.7 s, when the input is free again, and 4.7 s, when the
  // step is 5. Earlier the lock would stop the settings too; later tool 4 would answer.
  game.driver().wait(2);
  const size_t from = game.mark();
  game.driver().tap({42, 629});
  for (int i = 1; i <= 5; ++i) level1::tapTool(game, i);
  EXPECT_TRUE(v->Setting_Open);
  EXPECT_EQ(countOf(game.lines(from), "sound: buttonClickSound.mp3"), 0);
}

TEST(View1Diary, ThePenWritesSixLinesInEighteenSecondsWithTheLoopingPencil) {
  GameHarness game;
  View1* v = level1::enter(game);
  level1::placeBook(game);
  level1::dustTheRoom(game);
  level1::giveRose(game, 3);
  const size_t from = game.mark();
  level1::tapTool(game, 4);
  EXPECT_TRUE(v->Touch_Lock);
  EXPECT_EQ(v->Tool_Step, 5) << "the step stays while the diary is written";
  // A line takes 3 s, so 1.5 s after the 0.5 s opening the first bar stands at 50 percent.
  game.driver().wait(0.5 + 1.5);  // open, then halfway through line 1
  EXPECT_NEAR(v->Msg_Bar[1]->getPercentage(), 50, 2);
  EXPECT_NEAR(v->Pen_Use->getPosition().x, (192 + 340) / 2.0, 3);
  EXPECT_EQ(countOf(game.lines(from), "sound: PencilSounds.mp3 loop"), 1);

  static constexpr eng::Vec2 kLineStarts[7] = {{}, {}, {189, 262}, {187, 232}, {189, 200}, {362, 294}, {362, 262}};
  for (int line = 2; line <= 6; ++line) {
    game.driver().wait(3);  // into the middle of the next line
    EXPECT_EQ(v->Msg_Bar[line - 1]->getPercentage(), 100) << "line " << line - 1;
    EXPECT_NEAR(v->Msg_Bar[line]->getPercentage(), 50, 2) << "line " << line;
    EXPECT_NEAR(v->Pen_Use->getPosition().y, kLineStarts[line].y, 0.5f) << "line " << line;
  }
  EXPECT_FALSE(v->Right_Mark[4]->isVisible());
  game.driver().wait(1.6);  // line 6 done: 18 s after the popup opened
  EXPECT_EQ(v->Msg_Bar[6]->getPercentage(), 100);
  EXPECT_TRUE(v->Right_Mark[4]->isVisible());
  EXPECT_FALSE(v->Pen_Use->isVisible());
  EXPECT_EQ(countOf(game.lines(from), "sound: stopAll"), 1);
  // The tick comes first; the step moves on only once the popup has closed.
  EXPECT_EQ(v->Tool_Step, 5);

  game.driver().wait(1 + 0.6);
  EXPECT_EQ(v->Tool_Step, 6);
  EXPECT_FALSE(v->Touch_Lock);
  // A closed popup is one scaled to zero.
  EXPECT_EQ(v->T4_Popup->getScaleX(), 0);
  EXPECT_GT(v->Side_Tool[5]->getNumberOfRunningActions(), 0u);
}

// One order of presses. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct DecorationCase {
  const char* name;
  std::vector<int> presses;  // 1 = D_Btn1, 2 = D_Btn2; 0: the next press comes while the popup still opens
};

class Decorating : public ::testing::TestWithParam<DecorationCase> {};

// A button pressed again must add nothing: {1, 1, 2} still gives two Candel sounds and one star,
// just as {1, 2} does.
TEST_P(Decorating, EachButtonWorksOnceInEitherOrderAndTheSecondEndsTheLevel) {
  GameHarness game;
  View1* v = level1::enter(game);
  level1::placeBook(game);
  level1::dustTheRoom(game);
  level1::giveRose(game, 1);
  level1::writeDiary(game);
  level1::tapTool(game, 5);
  const size_t from = game.mark();
  bool opening = false;
  // A 0 is no press; it only shortens the wait before the next one. {0, 2, 0, 1} presses D_Btn2
  // after 0.05 s and D_Btn1 another 0.05 s later, both while the popup's opening action still
  // runs.
  for (int press : GetParam().presses) {
    if (press == 0) {
      opening = true;
      continue;
    }
    game.driver().wait(opening ? 0.05 : 0.5);
    if (opening) {
      EXPECT_GT(v->T5_Popup->getNumberOfRunningActions(), 0u) << "still opening";
    }
    opening = false;
    tapNode(game, *(press == 1 ? v->D_Btn1 : v->D_Btn2));
  }
  const auto lines = game.lines(from);
  EXPECT_EQ(countOf(lines, "sound: Candel.mp3"), 2);
  EXPECT_EQ(countOf(lines, "sound: star_exploding.mp3"), 1);
  EXPECT_TRUE(v->Love_Used->isVisible());
  EXPECT_TRUE(v->Pattern_Used->isVisible());
  // In each case the last press is the one that completes the pair, so the time to the closing
  // counts from here.
  game.driver().wait(0.9);
  EXPECT_FALSE(v->Right_Mark[5]->isVisible()) << "the popup closes 1 s after the second press";
  // 0.9 + 1.3 = 2.2 s after the last press, enough for the pause, the closing and the end of the
  // level.
  game.driver().wait(0.2 + 0.5 + 0.5 + 0.1);
  EXPECT_TRUE(v->Right_Mark[5]->isVisible());
  EXPECT_EQ(v->T5_Popup->getScaleX(), 0);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);
  EXPECT_EQ(Current_Level_Int, 2);
}

INSTANTIATE_TEST_SUITE_P(Orders, Decorating,
                         ::testing::Values(DecorationCase{"OneThenTwo", {1, 2}}, DecorationCase{"TwoThenOne", {2, 1}},
                                           DecorationCase{"OneTwiceThenTwo", {1, 1, 2}},
                                           DecorationCase{"TwoTwiceThenOne", {2, 2, 1}},
                                           DecorationCase{"DuringTheOpening", {0, 2, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });
