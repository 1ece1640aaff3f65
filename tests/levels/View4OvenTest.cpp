// Level 4's oven: the batter into the tin, the oven and its hints step by step, the taps that
// belong to other steps, the releases of the bowl and the tins, and the plating.

#include <gtest/gtest.h>

#include "levels/view4/View4.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelFourPlay.h"

using game::View4;
using testing_support::centreOf;
using testing_support::GameHarness;
using testing_support::screenAt;
using testing_support::starting;
using testing_support::withoutLayoutLog;
namespace level4 = testing_support::level4;

namespace {

std::string picture(const eng::Sprite& s) { return s.getTexture() ? s.getTexture()->name : ""; }

// The hint and the table's tin are put away by moving them here, so the tests recognise them as
// gone by their position and not by their visibility.
const eng::Vec2 kOffScreen{1000000, 1000000};

// The three helpers split a drag into its parts, so a test can look at the state between touch,
// move and release. They take design points and convert them with screenAt.
void down(GameHarness& game, eng::Vec2 design) { game.driver().touchDown(screenAt(game, design.x, design.y)); }
void move(GameHarness& game, eng::Vec2 design) { game.driver().touchMove(screenAt(game, design.x, design.y)); }
void up(GameHarness& game, eng::Vec2 design) { game.driver().touchUp(screenAt(game, design.x, design.y)); }

}  // namespace

// --- the batter into the tin ------------------------------------------------------------

TEST(View4Oven, TheBatterPoursIntoTheTinForTwoAndAHalfSecondsThenTheBowlLeaves) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 8);
  size_t from = game.mark();
  down(game, level4::kBowlAt);
  EXPECT_EQ(v->Tool_Drag, View4::kBowl);
  EXPECT_TRUE(v->Tool_In_Use);
  EXPECT_FALSE(v->Bowel_Shdow->isVisible());
  // The bowl is made of three sprites that have to rise together, or a part of it would be drawn
  // at another depth than the rest.
  for (eng::Sprite* s : {v->Bowel_Back, v->Bowel_Milk, v->Bowel_Front}) EXPECT_EQ(s->getLocalZOrder(), 5);
  move(game, {400, 400});
  EXPECT_EQ(v->Bowel_Milk->getPosition(), eng::Vec2(400, 400)) << "the batter travels with the bowl";
  // Reaching the tin is enough to start the pour; no release is needed. Tool_Drag goes from the
  // bowl's code to 900, the same value it has while a dropped bowl flies back.
  move(game, level4::kTinArea);
  EXPECT_EQ(v->Tool_Drag, 900);
  EXPECT_EQ(starting(game.lines(from), "sound:"),
            (std::vector<std::string>{"sound: drops-bottle 2.mp3", "sound: smear_cream.mp3 loop"}));
  ASSERT_NE(v->Pour_Mixer, nullptr);
  EXPECT_EQ(v->Pour_Mixer->getLocalZOrder(), 5);
  EXPECT_EQ(v->Pour_Mixer->getPosition(), eng::Vec2(148, 315));
  for (eng::Sprite* s : {v->Bowel_Back, v->Bowel_Milk, v->Bowel_Front}) {
    // The three parts share one tilt and one position, so the bowl stays in one piece while it
    // pours.
    EXPECT_EQ(s->getRotation(), 65);
    EXPECT_EQ(s->getPosition(), eng::Vec2(59, 372));
  }
  // Elsewhere a release sends the bowl home. Here the finger lifts far from the tin, and the pour
  // must go on unchanged.
  up(game, {600, 600});  // the pour no longer needs the finger
  EXPECT_EQ(v->Tool_Drag, 900);

  // The new mark leaves out the sounds that started the pour, so the list below holds only what
  // its end logs.
  from = game.mark();
  // The two waits lie on either side of 2.5 s: at 2.4 s the step is still 8 and the batter is
  // growing in the tin, and at 2.6 s the step is 9.
  game.driver().wait(2.4);
  EXPECT_EQ(v->Tool_Step, 8);
  EXPECT_GT(v->CB_Lqd->getScaleX(), 0);
  game.driver().wait(0.2);
  EXPECT_EQ(v->Tool_Step, 9);
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{"sound: stopAll"});
  EXPECT_EQ(v->CB_Lqd->getScaleX(), 1.5f);
  EXPECT_EQ(v->Bowel_Milk->getScaleX(), 0) << "the batter has left the bowl";
  for (eng::Sprite* s : {v->Bowel_Back, v->Bowel_Milk, v->Bowel_Front}) EXPECT_EQ(s->getRotation(), 0);

  // The step has already advanced, but the bowl still has to slide out to the left at the height
  // where it poured. Tool_In_Use is checked after that movement.
  game.driver().wait(0.5);
  for (eng::Sprite* s : {v->Bowel_Back, v->Bowel_Milk, v->Bowel_Front})
    EXPECT_EQ(s->getPosition(), eng::Vec2(-200, 372));
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(v->Hand_Indic->getRotation(), 180);
  EXPECT_EQ(v->Hand_Indic->getPosition(), eng::Vec2(778, 486)) << "pulsing beside the oven icon";
  EXPECT_FALSE(v->Bowel_Shdow->isVisible()) << "the shadow stays with the table";
}

TEST(View4Oven, ABowlLetGoFliesBackKeepsDrawingAboveTheTableAndCanBeTakenAgain) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 8);
  down(game, level4::kBowlAt);
  move(game, {700, 500});
  const size_t from = game.mark();
  // The point is away from the tin, so this release must send the bowl back. Its one log line is
  // the stop of the sounds.
  up(game, {700, 500});
  EXPECT_EQ(v->Tool_Drag, 900);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{"sound: stopAll"});
  game.driver().wait(0.35);
  for (eng::Sprite* s : {v->Bowel_Back, v->Bowel_Milk, v->Bowel_Front}) {
    EXPECT_EQ(s->getPosition(), eng::Vec2(510, 211));
    EXPECT_EQ(s->getLocalZOrder(), 5);
  }
  EXPECT_TRUE(v->Bowel_Shdow->isVisible());
  // The drag code has to be idle again and the step still 8, or the bowl could not be picked up
  // for a second try.
  EXPECT_EQ(v->Tool_Drag, View4::kDragIdle);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(v->Tool_Step, 8);
  // A complete pour after the failed one shows that the flight back leaves nothing behind that
  // blocks the step.
  level4::pourBatterIntoTin(game);
  EXPECT_EQ(v->Tool_Step, 9);
}

// --- the oven, step by step -------------------------------------------------------------

namespace {

// The expected state of the oven at one step. hintB is read only for a pointing hint, and a row
// that names no hint expects the hand to be away.
struct OvenRow {
  int step;
  eng::Vec2 oven;
  bool doorOpen, lit;
  float knob;
  bool tinInside;
  const char* contents;  // of the tin inside the oven
  // The hint: a pulse at `hintA` (rotated), a pointing hint from `hintA` to `hintB`, or none.
  enum { None, Pulse, Point } hint = None;
  eng::Vec2 hintA{}, hintB{};
};

// GoogleTest prints a parameter through this operator, so a failure names the step instead of
// dumping the bytes of the row.
std::ostream& operator<<(std::ostream& out, const OvenRow& r) { return out << "step " << r.step; }

class View4OvenSteps : public ::testing::TestWithParam<OvenRow> {};

}  // namespace

// Each row is reached by touches and time from the start, then given 0.6 s to settle.
TEST_P(View4OvenSteps, OvenDoorLightKnobTinAndHintFollowTheStep) {
  const OvenRow r = GetParam();
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, r.step);
  game.driver().wait(0.6);
  ASSERT_EQ(v->Tool_Step, r.step);
  EXPECT_EQ(v->Oven->getPosition(), r.oven);
  EXPECT_EQ(v->Oven_Door->isVisible(), !r.doorOpen);
  EXPECT_EQ(v->Oven_Door_Open->isVisible(), r.doorOpen);
  EXPECT_EQ(v->Oven_Lit->isVisible(), r.lit);
  EXPECT_EQ(v->Oven_Knob->getRotation(), r.knob);
  for (eng::Sprite* s : {v->Oven_CB_Back, v->Oven_CB_Lqd, v->Oven_CB_Front}) EXPECT_EQ(s->isVisible(), r.tinInside);
  // The picture is compared even while the tin in the oven is invisible, so rows 9 to 11 and 18
  // name one as well.
  EXPECT_EQ(picture(*v->Oven_CB_Lqd), r.contents);
  EXPECT_FALSE(v->Tool_In_Use);

  const eng::Vec2 hand = v->Hand_Indic->getPosition();
  switch (r.hint) {
    // No hint means two things: the hand is off the screen and no action is left running on it
    // that could bring it back.
    case OvenRow::None:
      EXPECT_EQ(hand, kOffScreen);
      EXPECT_EQ(v->Hand_Indic->getNumberOfRunningActions(), 0u);
      break;
    case OvenRow::Pulse:
      EXPECT_EQ(hand, r.hintA);
      EXPECT_EQ(v->Hand_Indic->getRotation(), 180);
      EXPECT_EQ(v->Hand_Indic->getNumberOfRunningActions(), 1u);
      break;
    case OvenRow::Point: {
      // The hand is moving, so its exact place depends on the moment. The cross product is zero
      // when it lies on the line between the ends. For step 11 the way is (571, 54); halfway, done
      // is (285.5, 27), and 285.5 * 54 - 27 * 571 = 0. The tolerance of 1 covers rounding, since
      // one unit off in y already gives 571.
      const eng::Vec2 way = r.hintB - r.hintA, done = hand - r.hintA;
      EXPECT_NEAR(done.x * way.y - done.y * way.x, 0, 1) << "on the way from the hint's start to its end";
      EXPECT_EQ(v->Hand_Indic->getNumberOfRunningActions(), 1u);
      break;
    }
  }
}

// The two places differ only in x, because the oven slides in and out sideways.
constexpr eng::Vec2 kOvenOut{1300, 294}, kOvenIn{805, 294};
// The door is open at steps 11, 12 and 17, and the cake replaces the batter from 15 on. At 16 the
// knob is back at 0 while the light still burns; the light goes out with the door open at 17.
// Steps 14 and 18 have no hint, as the cake is baking in the one and being decorated in the other.
INSTANTIATE_TEST_SUITE_P(
    Steps, View4OvenSteps,
    ::testing::Values(
        OvenRow{9, kOvenOut, false, false, 0, false, "V4_CB_Lqd.png", OvenRow::Pulse, {778, 486}},
        OvenRow{10, kOvenIn, false, false, 0, false, "V4_CB_Lqd.png", OvenRow::Pulse, {952, 218}},
        OvenRow{11, kOvenIn, true, false, 0, false, "V4_CB_Lqd.png", OvenRow::Point, {235, 184}, {806, 238}},
        OvenRow{12, kOvenIn, true, false, 0, true, "V4_CB_Lqd.png", OvenRow::Pulse, {557, 210}},
        OvenRow{13, kOvenIn, false, false, 0, true, "V4_CB_Lqd.png", OvenRow::Pulse, {919, 339}},
        OvenRow{14, kOvenIn, false, true, 90, true, "V4_CB_Lqd.png", OvenRow::None},
        OvenRow{15, kOvenIn, false, true, 90, true, "V4_CB_Ck.png", OvenRow::Pulse, {919, 339}},
        OvenRow{16, kOvenIn, false, true, 0, true, "V4_CB_Ck.png", OvenRow::Pulse, {954, 218}},
        OvenRow{17, kOvenIn, true, false, 0, true, "V4_CB_Ck.png", OvenRow::Point, {817, 223}, {313, 194}},
        OvenRow{18, kOvenOut, false, false, 0, false, "V4_CB_Ck.png", OvenRow::None}),
    [](const auto& info) { return "Step" + std::to_string(info.param.step); });

namespace {

// The text in `what` only completes the test's name, which keeps apart two taps at the same step.
struct WrongTap {
  int step;
  eng::Vec2 at;  // design point
  const char* what;
};

class View4OvenWrongTaps : public ::testing::TestWithParam<WrongTap> {};

}  // namespace

TEST_P(View4OvenWrongTaps, APartOfAnotherStepDoesNothing) {
  const WrongTap c = GetParam();
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, c.step);
  // The step's own movements get time to finish before the mark, so a late log line of theirs is
  // not taken for an answer to the tap.
  game.driver().wait(0.6);
  const size_t from = game.mark();
  level4::tapAt(game, c.at);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_EQ(v->Tool_Step, c.step);
  // Codes 1 to 11 stand for something held. Others, such as 900 or 1100, may remain from an
  // earlier flight, so the test rules out this range instead of asking for idle.
  EXPECT_FALSE(v->Tool_Drag >= 1 && v->Tool_Drag <= 11) << "nothing taken";
}

// The knob belongs to steps 13 and 15 and the closed door to 10 and 16, so they are tried at other
// steps. At 14 neither may answer, which keeps the cake in until it is baked.
INSTANTIATE_TEST_SUITE_P(Taps, View4OvenWrongTaps,
                         ::testing::Values(WrongTap{9, level4::kBowlAt, "Bowl"},  // poured and gone
                                           WrongTap{10, level4::kOvenKnob, "Knob"},
                                           WrongTap{10, level4::kTinOnTable, "Tin"},
                                           WrongTap{11, level4::kOvenDoorOpen, "OpenDoor"},
                                           WrongTap{11, level4::kOvenKnob, "Knob"},
                                           WrongTap{12, level4::kOvenKnob, "Knob"},
                                           WrongTap{13, level4::kOvenDoor, "Door"},
                                           WrongTap{14, level4::kOvenKnob, "Knob"},
                                           WrongTap{14, level4::kOvenDoor, "Door"},
                                           WrongTap{15, level4::kOvenDoor, "Door"},
                                           WrongTap{16, level4::kOvenKnob, "Knob"},
                                           WrongTap{17, level4::kOvenKnob, "Knob"},
                                           WrongTap{17, level4::kOvenIcon, "OvenIcon"}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step) + info.param.what; });

TEST(View4Oven, TheCakeIsReadyThreeSecondsAfterSwitchOnWhateverThePlayerDoes) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 13);
  const size_t from = game.mark();
  level4::tapAt(game, level4::kOvenKnob);
  EXPECT_EQ(v->Tool_Step, 14);
  game.driver().wait(1);
  // Taps during baking must neither turn the knob back from 90 nor start the time again. The check
  // on the sounds below also expects a single onButton for the whole stretch.
  for (int i = 0; i < 3; ++i) level4::tapAt(game, level4::kOvenKnob);
  EXPECT_EQ(v->Oven_Knob->getRotation(), 90);
  EXPECT_EQ(v->Cake_Plate->getPosition(), eng::Vec2(-200, 200));
  // This waits 1.8 s: 6.0 / 60 allows for the frames the taps take, and 0.1 s keeps the check
  // short of the three seconds. The next 0.15 s carries it across. The waits alone make 1 + 1.8 +
  // 0.15 = 2.95 s, so the time the taps use counts too.
  game.driver().wait(3 - 1 - 0.1 - 6.0 / 60);
  EXPECT_EQ(v->Tool_Step, 14);
  game.driver().wait(0.15);
  EXPECT_EQ(v->Tool_Step, 15);
  EXPECT_EQ(picture(*v->CB_Lqd), "V4_CB_Ck.png") << "both tins hold the baked cake";
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{"sound: onButton.mp3"});
  game.driver().wait(0.5);
  EXPECT_EQ(v->Cake_Plate->getPosition(), eng::Vec2(305, 200)) << "the plate has come in onto its hidden area";
}

TEST(View4Oven, TheOvenTapsLeaveTheLevelFreeSoTheDoorAnswersWhileTheOvenStillMoves) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 9);
  level4::tapAt(game, level4::kOvenIcon);
  EXPECT_EQ(v->Tool_Step, 10);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_FALSE(v->Panel_Oven->isVisible());
  game.driver().wait(0.2);
  // Guards the point of the test: if the oven had already arrived at 805, the tap below would
  // prove nothing about a moving oven.
  ASSERT_GT(v->Oven->getPosition().x, 805);
  // The tap is aimed at the door's present centre, because the oven has not yet reached the place
  // that a fixed design point would stand for.
  game.driver().tap(centreOf(*v->Oven_Door));
  EXPECT_EQ(v->Tool_Step, 11);
  EXPECT_TRUE(v->Oven_Door_Open->isVisible());
  EXPECT_FALSE(v->Tool_In_Use);
}

// --- the tins ---------------------------------------------------------------------------

TEST(View4Oven, ATinLetGoFliesBackAndCanBePutInAgain) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 11);
  down(game, level4::kTinOnTable);
  EXPECT_EQ(v->Tool_Drag, View4::kTin);
  EXPECT_TRUE(v->Tool_In_Use);
  for (eng::Sprite* s : {v->CB_Back, v->CB_Lqd, v->CB_Front}) EXPECT_EQ(s->getLocalZOrder(), 5);
  move(game, {500, 500});
  up(game, {500, 500});
  // The flight has its own code, and Tool_In_Use is cleared by the time it ends. The three parts
  // must land together at (231, 231) with the step unchanged.
  EXPECT_EQ(v->Tool_Drag, View4::kTinReturning);
  game.driver().wait(0.35);
  EXPECT_EQ(v->Tool_Drag, View4::kTinInOven) << "the code for a tin that has come back";
  EXPECT_FALSE(v->Tool_In_Use);
  for (eng::Sprite* s : {v->CB_Back, v->CB_Lqd, v->CB_Front}) EXPECT_EQ(s->getPosition(), eng::Vec2(231, 231));
  EXPECT_EQ(v->Tool_Step, 11);
  // The returned tin leaves a code other than idle behind, so repeating the step shows that this
  // code does not stop it from being taken again.
  level4::doStep(game);
  EXPECT_EQ(v->Tool_Step, 12);
  // The tin on the table and the tin in the oven are separate sets of sprites. Once the tin is in,
  // the table's set is moved away and the oven's set is shown instead.
  for (eng::Sprite* s : {v->CB_Back, v->CB_Lqd, v->CB_Front}) EXPECT_EQ(s->getPosition(), kOffScreen);
}

TEST(View4Oven, ABakedCakeLetGoGoesBackIntoTheOvenAndThePlateWaits) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 17);
  down(game, level4::kTinInOven);
  EXPECT_EQ(v->Tool_Drag, View4::kBakedTin);
  // Taking the cake swaps the sets the other way round: the oven's set is hidden and the table's
  // set appears at the oven, so the player drags the same sprites as before.
  for (eng::Sprite* s : {v->Oven_CB_Back, v->Oven_CB_Lqd, v->Oven_CB_Front}) EXPECT_FALSE(s->isVisible());
  for (eng::Sprite* s : {v->CB_Back, v->CB_Lqd, v->CB_Front}) {
    EXPECT_EQ(s->getPosition(), eng::Vec2(808, 286));
    EXPECT_EQ(s->getLocalZOrder(), 5) << "still above the table";
  }
  move(game, {600, 450});
  up(game, {600, 450});
  EXPECT_EQ(v->Tool_Drag, 1100);
  game.driver().wait(0.35);
  // The swap is undone when the flight ends. If one half of it were left out, there would be two
  // tins or none.
  for (eng::Sprite* s : {v->Oven_CB_Back, v->Oven_CB_Lqd, v->Oven_CB_Front}) EXPECT_TRUE(s->isVisible());
  for (eng::Sprite* s : {v->CB_Back, v->CB_Lqd, v->CB_Front}) EXPECT_EQ(s->getPosition(), kOffScreen);
  EXPECT_EQ(v->Tool_Drag, View4::kDragIdle);
  EXPECT_EQ(v->Tool_Step, 17);
  // The plate still waits at its first place and the buttons are still below the screen, since
  // both move on only when the cake is plated.
  EXPECT_EQ(v->Cake_Plate->getPosition(), eng::Vec2(305, 200));
  EXPECT_EQ(v->CD_Btn[1]->getPosition().y, -100);
  level4::doStep(game);
  EXPECT_EQ(v->Tool_Step, 18);
}

TEST(View4Oven, PlatingShowsTheCakeClosesAndSendsAwayTheOvenThenRaisesTheButtons) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 17);
  down(game, level4::kTinInOven);
  // The mark comes after the pick-up, so the sound list holds only what reaching the plate logs.
  const size_t from = game.mark();
  // As with the pour, moving into the area completes the step while the finger is still down.
  // Tool_In_Use is cleared at once, but Tool_Drag keeps 1100 until the oven has gone.
  move(game, level4::kPlateArea);
  EXPECT_EQ(v->Tool_Step, 18);
  EXPECT_EQ(v->Tool_Drag, 1100);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_TRUE(v->Cake->isVisible());
  EXPECT_TRUE(v->Oven_Door->isVisible());
  EXPECT_FALSE(v->Oven_Door_Open->isVisible());
  for (eng::Sprite* s : {v->CB_Back, v->CB_Lqd, v->CB_Front}) EXPECT_EQ(s->getPosition(), kOffScreen);
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{"sound: tool_back_to_place.mp3"});
  up(game, level4::kPlateArea);
  EXPECT_EQ(v->Tool_Drag, 1100) << "the lifted finger is no release";

  game.driver().wait(0.55);
  EXPECT_EQ(v->Oven->getPosition(), eng::Vec2(1300, 294));
  EXPECT_EQ(v->Tool_Drag, View4::kDragIdle);
  // At this moment the button is between its hidden height of -100 and its final 65, which proves
  // that it rises gradually and does not jump into place.
  EXPECT_GT(v->CD_Btn[2]->getPosition().y, -100);
  EXPECT_LT(v->CD_Btn[2]->getPosition().y, 65);
  game.driver().wait(0.5);
  EXPECT_EQ(v->CD_Btn[1]->getPosition(), eng::Vec2(330, 65));
  EXPECT_EQ(v->CD_Btn[2]->getPosition(), eng::Vec2(515, 65));
  EXPECT_EQ(v->CD_Btn[3]->getPosition(), eng::Vec2(704, 65));
  // The plate has moved on from (305, 200), where it waited for the cake, to its place for
  // decorating.
  EXPECT_EQ(v->Cake_Plate->getPosition(), eng::Vec2(549, 202));
  EXPECT_EQ(v->Hand_Indic->getPosition(), kOffScreen) << "no hint while decorating";
}
