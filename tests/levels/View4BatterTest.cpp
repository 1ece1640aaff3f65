// Level 4's batter: the order of the ingredients, their pours, releases and probes, the egg and
// the mixer.

#include <gtest/gtest.h>

#include "levels/view4/View4.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelFourPlay.h"

using game::View4;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::screenAt;
using testing_support::starting;
using testing_support::withoutLayoutLog;
namespace level4 = testing_support::level4;

namespace {

// A sprite without a texture gives an empty name instead of a null dereference, so the helper can
// also be used in failure messages.
std::string picture(const eng::Sprite& s) { return s.getTexture() ? s.getTexture()->name : ""; }

// The hint hand lies on the segment from `a` to `b` (design points) at this window size.
void expectHandBetween(GameHarness& game, const View4& v, eng::Vec2 a, eng::Vec2 b) {
  const eng::Vec2 p = v.Hand_Indic->getPosition(), from = screenAt(game, a.x, a.y), to = screenAt(game, b.x, b.y);
  // The cross product is zero when the hand is on the line through both points. It equals the
  // distance from the line times the segment's length, so for a segment of some 328 units, as from
  // (838, 280) to (511, 304), a tolerance of 1 allows about 0.003 units of drift.
  const float cross = (p.x - from.x) * (to.y - from.y) - (p.y - from.y) * (to.x - from.x);
  EXPECT_NEAR(cross, 0, 1) << "hand at (" << p.x << ", " << p.y << ")";
  // The cross product alone would accept points beyond the ends; the range of x keeps the hand
  // between them, with half a unit for rounding.
  EXPECT_GE(p.x, std::min(from.x, to.x) - 0.5f);
  EXPECT_LE(p.x, std::max(from.x, to.x) + 0.5f);
  // Exactly one action means that the hand is moving and that no earlier hint's movement still
  // runs beside the new one.
  EXPECT_EQ(v.Hand_Indic->getNumberOfRunningActions(), 1u);
}

// Leaves the finger down on the tool's place on the table, so that the caller can go on with
// touchMove and touchUp.
void holdAt(GameHarness& game, int tool) {
  game.driver().touchDown(screenAt(game, level4::kTableAt[tool].x, level4::kTableAt[tool].y));
}

}  // namespace

// --- the order of the steps -------------------------------------------------------------

TEST(View4Batter, AnItemOfAnotherStepDoesNothingAndTheHintStays) {
  GameHarness game;
  View4* v = level4::enter(game);
  const size_t from = game.mark();
  // The flour is left out of the loop because it is the one ingredient that step 0 accepts.
  for (int tool = View4::kBaking; tool <= View4::kWater; ++tool) level4::tapAt(game, level4::kTableAt[tool]);
  for (eng::Vec2 p : {level4::kBowlAt, level4::kOvenIcon, level4::kTinOnTable}) level4::tapAt(game, p);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_EQ(v->Tool_Step, 0);
  EXPECT_EQ(v->Tool_Drag, 0);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(v->Hand_Indic->getNumberOfRunningActions(), 1u);
  // Picking up an ingredient hides its table sprite, so a sprite still visible shows that the tap
  // took nothing.
  for (eng::Sprite* s : {v->Panel_Baking, v->Panel_Suger, v->Panel_Plate, v->Panel_Egg, v->Panel_Milk, v->Panel_Water})
    EXPECT_TRUE(s->isVisible()) << picture(*s);
}

TEST(View4Batter, WhileTheFlourSlidesOffTheNextIngredientCannotBeTakenYet) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::dragDesign(game, level4::kTableAt[View4::kFlour], level4::kFingerAtBowl[View4::kFlour]);
  // The pour takes 0.5 s plus 2 s of growth, so 2.6 s falls just after the step has advanced and
  // before the bag has left the screen.
  game.driver().wait(2.6);
  ASSERT_EQ(v->Tool_Step, 1) << "the pour is over";
  ASSERT_TRUE(v->Tool_In_Use) << "the bag is still sliding off";
  const size_t from = game.mark();
  // Tool_Step already asks for the baking here. The step alone would let it be taken; the flour
  // still in use is what has to hold it back.
  level4::tapAt(game, level4::kTableAt[View4::kBaking]);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_TRUE(v->Panel_Baking->isVisible());

  game.driver().wait(0.5);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(v->Tool_Drag, View4::kDragIdle);
  // The same place on the table answers once the bag is gone, which shows that the refusal above
  // came from the timing and not from a missed touch.
  holdAt(game, View4::kBaking);
  EXPECT_EQ(v->Tool_Drag, View4::kBaking);
  EXPECT_FALSE(v->Panel_Baking->isVisible());
}

// --- the six pours ----------------------------------------------------------------------

namespace {

// One row for each ingredient that is poured or dropped from a held tool. The sprites and the
// effect are pointers to members, so the table can be built before any View4 exists and is
// resolved against the running scene with v->*.
struct PourCase {
  int tool;
  const char* sound;
  float rotation;
  eng::Vec2 pose;
  eng::Sprite* View4::*dragged;
  eng::Sprite* View4::*panel;
  eng::Sprite* View4::*layer;
  eng::ParticleSystem* View4::*effect;
  // Seconds the layer in the bowl takes to reach full scale, after a lead of 0.5 s.
  double growth;
  // Where the emptied tool ends off the screen: 1200 beyond the right edge or -200 beyond the left
  // one.
  float exitX;
  eng::Vec2 nextHint;  // {} for the water, whose next hint waits for the mixer
};

// GoogleTest prints a failing parameter through this operator; it has to be in the namespace of
// PourCase to be found.
std::ostream& operator<<(std::ostream& out, const PourCase& c) { return out << "tool " << c.tool; }

class View4Pour : public ::testing::TestWithParam<PourCase> {};

}  // namespace

TEST_P(View4Pour, StartsAtTheBowlEndsByItselfAndLeavesTheNextHint) {
  const PourCase c = GetParam();
  GameHarness game;
  View4* v = level4::enter(game);
  // A tool numbered n is accepted at step n - 1, so this plays the earlier steps and stops with
  // the tested one next.
  level4::reachStep(game, c.tool - 1);
  size_t from = game.mark();
  holdAt(game, c.tool);
  EXPECT_EQ(v->Tool_Drag, c.tool);
  EXPECT_TRUE(v->Tool_In_Use);
  EXPECT_FALSE((v->*c.panel)->isVisible());
  // The hint is put away by moving it to (1000000, 1000000), far outside the window. The tools are
  // taken away to the same point, as the release and egg tests check.
  EXPECT_EQ(v->Hand_Indic->getPosition(), eng::Vec2(1000000, 1000000));
  for (eng::Vec2 far : {eng::Vec2{900, 650}, eng::Vec2{880, 600}}) game.driver().touchMove(far);  // carried about
  EXPECT_EQ(v->Tool_Drag, c.tool);
  game.driver().touchMove(screenAt(game, level4::kFingerAtBowl[c.tool].x, level4::kFingerAtBowl[c.tool].y));
  // Reaching the bowl turns the tool's number into a hundred times itself, for example 3 into 300
  // for the sugar. From then on the tool no longer follows the finger.
  EXPECT_EQ(v->Tool_Drag, 100 * c.tool);
  EXPECT_EQ(starting(game.lines(from), "sound:"),
            (std::vector<std::string>{"sound: drops-bottle 2.mp3", std::string("sound: ") + c.sound + " loop"}));
  EXPECT_NE(v->*c.effect, nullptr);
  eng::Sprite* tool = v->*c.dragged;
  // Rotation and position are fixed for each tool and do not depend on where the finger met the
  // bowl.
  EXPECT_EQ(tool->getRotation(), c.rotation);
  EXPECT_EQ(tool->getPosition(), c.pose);
  if (c.tool == View4::kButter) {
    EXPECT_FALSE(v->Use_Plate_Butter->isVisible()) << "the butter has left the plate";
  }

  // The finger no longer matters.
  game.driver().touchMove(screenAt(game, 100, 100));
  // Lifting the finger now must not start the flight home that a lift before the bowl starts; the
  // pour has to run to its end.
  game.driver().touchUp(screenAt(game, 100, 100));
  EXPECT_EQ(tool->getPosition(), c.pose);
  EXPECT_EQ(v->Tool_Drag, 100 * c.tool);

  from = game.mark();
  // Stops 0.1 s before the end: 2.4 s for a growth of 2 s, 1.4 s for the butter. The step and the
  // looping sound must be unchanged here, and the next 0.1 s brings both changes.
  game.driver().wait(0.5 + c.growth - 0.1);
  EXPECT_EQ(v->Tool_Step, c.tool - 1);
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{});
  game.driver().wait(0.1);
  EXPECT_EQ(v->Tool_Step, c.tool) << "the step is done when the layer has grown";
  EXPECT_EQ((v->*c.layer)->getScaleX(), 1);
  EXPECT_EQ(tool->getRotation(), 0);
  // stopAll is what ends the looped pouring sound; without it the loop would go on into the next
  // step.
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{"sound: stopAll"});

  // Long enough for the slide to finish. Only x changes on the way out, so y still has the value
  // of the pose.
  game.driver().wait(0.55);
  EXPECT_EQ(tool->getPosition().x, c.exitX) << "slid off the screen";
  EXPECT_EQ(tool->getPosition().y, c.pose.y);
  EXPECT_EQ(v->Tool_Drag, View4::kDragIdle);
  EXPECT_FALSE((v->*c.panel)->isVisible()) << "used up";
  // After the water the tool stays marked as in use until the mixer has arrived, so no hint runs
  // yet and nextHint is not read for this row.
  if (c.tool == View4::kWater) {
    EXPECT_TRUE(v->Tool_In_Use) << "the mixer is coming in";
    EXPECT_EQ(v->Hand_Indic->getNumberOfRunningActions(), 0u);
  } else {
    EXPECT_FALSE(v->Tool_In_Use);
    // The new hint leads from the next ingredient on the table to the bowl at (511, 304).
    expectHandBetween(game, *v, c.nextHint, {511, 304});
  }
}

// The egg has no row because it cracks instead of pouring and is tested by itself below. Tools
// posed left of the bowl leave to the left and those on the right leave to the right; where a tool
// tilts, it is by 65 on the left and -65 on the right. The milk and the water share the layer
// Bowel_Milk.
INSTANTIATE_TEST_SUITE_P(
    Ingredients, View4Pour,
    ::testing::Values(
        PourCase{View4::kFlour, "Flour pouring and sugar pouring.mp3", -65, {663, 367}, &View4::Use_Flour,
                 &View4::Panel_Flour, &View4::Bowel_Flour, &View4::Pour_Flour, 2, 1200, {838, 280}},
        PourCase{View4::kBaking, "add_powder.mp3", -65, {618, 331}, &View4::Use_Baking, &View4::Panel_Baking,
                 &View4::Bowel_Baking, &View4::Pour_Baking, 2, 1200, {144, 335}},
        PourCase{View4::kSugar, "Salt shaker.mp3", 65, {392, 330}, &View4::Use_Suger, &View4::Panel_Suger,
                 &View4::Bowel_Suger, &View4::Pour_Sugar, 2, -200, {273, 239}},
        PourCase{View4::kButter, "shampoo-sponge-rub.mp3", 0, {357, 289}, &View4::Use_Plate, &View4::Panel_Plate,
                 &View4::Bowel_Butter, &View4::Butter_Drop, 1, -200, {674, 253}},
        PourCase{View4::kMilk, "Milk and choclate pour.mp3", 65, {392, 386}, &View4::Use_Milk, &View4::Panel_Milk,
                 &View4::Bowel_Milk, &View4::Pour_Milk, 2, -200, {926, 394}},
        PourCase{View4::kWater, "Milk and choclate pour.mp3", -65, {645, 456}, &View4::Use_Water, &View4::Panel_Water,
                 &View4::Bowel_Milk, &View4::Pour_Water, 2, 1200, {}}),
    [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

// --- releases ---------------------------------------------------------------------------

namespace {

// One row for each tool that can be let go before it reaches the bowl; home is the point its
// flight back aims at, read by the second of the two tests.
struct ReleaseCase {
  int tool;
  eng::Sprite* View4::*dragged;
  eng::Sprite* View4::*panel;
  eng::Vec2 home;
};

class View4Release : public ::testing::TestWithParam<ReleaseCase> {};

}  // namespace

TEST_P(View4Release, ALiftedFingerSendsTheToolBackToTheTableAndTheStepStays) {
  const ReleaseCase c = GetParam();
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, c.tool - 1);
  holdAt(game, c.tool);
  game.driver().touchMove(screenAt(game, 900, 650));  // far from the bowl
  const size_t from = game.mark();
  game.driver().touchUp(screenAt(game, 900, 650));
  // The value is the same as during a pour, so Tool_Drag alone does not tell a returning tool from
  // a working one. The unchanged Tool_Step checked further down makes the difference.
  EXPECT_EQ(v->Tool_Drag, 100 * c.tool);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{"sound: stopAll"});
  EXPECT_TRUE(v->Tool_In_Use);

  // The two waits of 0.25 s and 0.1 s lie on either side of the 0.3 s flight, so the tool is seen
  // as busy before landing and free after it.
  game.driver().wait(0.25);
  EXPECT_TRUE(v->Tool_In_Use) << "still flying";
  game.driver().wait(0.1);
  EXPECT_EQ(v->Tool_Drag, View4::kDragIdle);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ((v->*c.dragged)->getPosition(), eng::Vec2(1000000, 1000000)) << "taken away after landing at its home";
  EXPECT_TRUE((v->*c.panel)->isVisible());
  // In the mixer's row the water has already been used up, so there the shadow has to stay hidden.
  EXPECT_EQ(v->Panel_Water_Shdow->isVisible(), c.tool <= View4::kWater) << "the bottle's shadow comes back with it";
  EXPECT_EQ(v->Tool_Step, c.tool - 1);
  EXPECT_EQ(v->Hand_Indic->getPosition(), eng::Vec2(1000000, 1000000)) << "the hint does not come back";

  // Playing the step through after the failed try shows that the return left nothing behind that
  // would block a second pick-up.
  level4::useBatterTool(game, c.tool);  // the same step takes a new try
  EXPECT_EQ(v->Tool_Step, c.tool);
}

// The flight heads for the tool's home (the table item takes its place on landing).
TEST_P(View4Release, TheFlightHeadsForTheToolsHome) {
  // Landing moves the dragged sprite far away, so its home cannot be read afterwards; the flight
  // is sampled on the way instead.
  const ReleaseCase c = GetParam();
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, c.tool - 1);
  holdAt(game, c.tool);
  const eng::Vec2 lifted{900, 650};
  game.driver().touchMove(lifted);
  game.driver().touchUp(lifted);
  game.driver().wait(0.2);
  // way is the whole flight and done the part covered so far, both measured from the point of
  // release.
  const eng::Vec2 p = (v->*c.dragged)->getPosition(), way = c.home - lifted, done = p - lifted;
  EXPECT_NEAR(done.x * way.y - done.y * way.x, 0, 1) << "on the straight line home";
  // Projects the part covered onto the whole way, giving a fraction from 0 to 1. For the flour,
  // way is (-149, -333); after 0.2 of 0.3 s done is near (-99, -222), which gives about 0.67. The
  // tolerance accepts 0.6 to 0.8, that is 0.18 to 0.24 s of even flight, so a frame more or less
  // does not matter.
  const float part = (done.x * way.x + done.y * way.y) / (way.x * way.x + way.y * way.y);
  EXPECT_NEAR(part, 0.7, 0.1) << "two thirds of the 0.3 s flight";
}

// Unlike the pours, this table includes the egg and the mixer, since they too fly home when let go
// early.
INSTANTIATE_TEST_SUITE_P(
    BatterTools, View4Release,
    ::testing::Values(ReleaseCase{View4::kFlour, &View4::Use_Flour, &View4::Panel_Flour, {751, 317}},
                      ReleaseCase{View4::kBaking, &View4::Use_Baking, &View4::Panel_Baking, {838, 197}},
                      ReleaseCase{View4::kSugar, &View4::Use_Suger, &View4::Panel_Suger, {137, 255}},
                      ReleaseCase{View4::kButter, &View4::Use_Plate, &View4::Panel_Plate, {260, 154}},
                      ReleaseCase{View4::kEgg, &View4::Use_Egg, &View4::Panel_Egg, {682, 172}},
                      ReleaseCase{View4::kMilk, &View4::Use_Milk, &View4::Panel_Milk, {303, 294}},
                      ReleaseCase{View4::kWater, &View4::Use_Water, &View4::Panel_Water, {1011, 302}},
                      ReleaseCase{View4::kMixer, &View4::Use_Mix, &View4::Panel_Mix, {809, 312}}),
    [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

// --- probes -----------------------------------------------------------------------------

namespace {

// A finger position for one tool, and whether the tool must start to act there.
struct ProbeCase {
  int tool;
  eng::Vec2 finger;
  bool reaches;
};

class View4Probe : public ::testing::TestWithParam<ProbeCase> {};

}  // namespace

// The bowl's area spans x 408–608, y 238–278; the probe is a 40 × 40 box around the finger
// plus the tool's offset.
TEST_P(View4Probe, TheToolActsOnlyWhenItsOffsetHitAreaMeetsTheBowl) {
  const ProbeCase c = GetParam();
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, c.tool - 1);
  holdAt(game, c.tool);
  game.driver().touchMove(screenAt(game, c.finger.x, c.finger.y));
  // Any value other than the tool's own number means that it has begun to act, so the row need not
  // say which state follows.
  EXPECT_EQ(v->Tool_Drag != c.tool, c.reaches);
}

// Pairs one unit apart pin the edges, and touching counts as meeting. For the flour at y 267 the
// box is centred at 217 and its top, 237, misses the bowl's 238; at 268 it just touches. The sugar
// has no offset: at x 388 its right edge is 408. The water's box lies 100 to the left: at x 728
// its left edge is 608, the bowl's last. The mixer's hangs 150 below: at y 448 its lower edge is
// 278.
INSTANTIATE_TEST_SUITE_P(
    Offsets, View4Probe,
    ::testing::Values(ProbeCase{View4::kFlour, {508, 258}, false},  // the bag's area hangs 50 below the finger
                      ProbeCase{View4::kFlour, {508, 267}, false}, ProbeCase{View4::kFlour, {508, 268}, true},
                      ProbeCase{View4::kSugar, {508, 258}, true}, ProbeCase{View4::kSugar, {508, 299}, false},
                      ProbeCase{View4::kSugar, {387, 258}, false}, ProbeCase{View4::kSugar, {388, 258}, true},
                      ProbeCase{View4::kMilk, {508, 258}, false}, ProbeCase{View4::kMilk, {508, 288}, true},
                      ProbeCase{View4::kWater, {487, 328}, false}, ProbeCase{View4::kWater, {488, 328}, true},
                      ProbeCase{View4::kWater, {728, 328}, true}, ProbeCase{View4::kWater, {729, 328}, false},
                      ProbeCase{View4::kMixer, {508, 258}, false}, ProbeCase{View4::kMixer, {568, 448}, true},
                      ProbeCase{View4::kMixer, {568, 449}, false}, ProbeCase{View4::kMixer, {447, 408}, false}),
    [](const auto& info) {
      // A tool has several rows, so the finger's position goes into the name to keep it unique, as
      // in Tool1At508x267.
      return "Tool" + std::to_string(info.param.tool) + "At" + std::to_string(int(info.param.finger.x)) + "x" +
             std::to_string(int(info.param.finger.y));
    });

// --- the egg ----------------------------------------------------------------------------

TEST(View4Batter, TheEggHopsCracksAndPoursThenTheMilkIsNext) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 4);
  size_t from = game.mark();
  holdAt(game, View4::kEgg);
  game.driver().touchMove(screenAt(game, 508, 258));
  // The egg gets a state of its own here instead of a hundred times its number, and runs through
  // timed stages rather than a looped pour.
  EXPECT_EQ(v->Tool_Drag, View4::kEggCracking);
  EXPECT_EQ(starting(game.lines(from), "sound:"),
            (std::vector<std::string>{"sound: drops-bottle 2.mp3", "sound: tool_back_to_place.mp3"}));
  game.driver().touchUp(screenAt(game, 100, 100));  // too late to let go
  EXPECT_EQ(v->Tool_Drag, View4::kEggCracking);

  from = game.mark();
  // The waits fall just after stages of about half a second: the crack at 0.55 s, the open shell
  // at 1.05 s and the end at 1.6 s.
  game.driver().wait(0.55);
  EXPECT_EQ(picture(*v->Use_Egg), "V4_Use_Egg_Ani_2.png");
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{"sound: egg_break.mp3"});
  EXPECT_EQ(v->Bowel_Egg->getScaleX(), 0);
  game.driver().wait(0.5);
  EXPECT_EQ(picture(*v->Use_Egg), "V4_Use_Egg_Ani_3.png");
  EXPECT_EQ(v->Use_Egg->getPosition(), eng::Vec2(520, 351));
  // Unlike the poured layers, the egg's does not grow: it goes from 0 to full scale together with
  // the change of picture.
  EXPECT_EQ(v->Bowel_Egg->getScaleX(), 1) << "at once";
  // The egg is already in the bowl, but the step waits until the shell has been taken away, so the
  // milk cannot be picked up during the last stage.
  EXPECT_EQ(v->Tool_Step, 4);
  EXPECT_TRUE(v->Tool_In_Use);
  game.driver().wait(0.55);
  EXPECT_EQ(v->Tool_Step, 5);
  EXPECT_FALSE(v->Tool_In_Use);
  // Tool_Drag does not go back to kDragIdle after the egg, so a free hand must be recognised by
  // Tool_In_Use and not by the idle value.
  EXPECT_EQ(v->Tool_Drag, View4::kEggCracking) << "until the next pick-up";
  EXPECT_EQ(v->Use_Egg->getPosition(), eng::Vec2(1000000, 1000000));
  EXPECT_FALSE(v->Panel_Egg->isVisible());
  expectHandBetween(game, *v, {288, 440}, {511, 304});
}

// --- the mixer --------------------------------------------------------------------------

TEST(View4Batter, AfterTheWaterTheMixerSlidesInAndCannotBeTakenHalfWay) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 6);
  level4::dragDesign(game, level4::kTableAt[View4::kWater], level4::kFingerAtBowl[View4::kWater]);
  // Covers the water's 2.5 s pour and the bottle's slide out, and ends shortly after the mixer has
  // started to move in.
  game.driver().wait(3.05);
  ASSERT_EQ(v->Tool_Step, 7);
  ASSERT_EQ(v->Tool_Drag, View4::kDragIdle);
  EXPECT_GT(v->Panel_Mix->getPosition().x, 780);
  EXPECT_LT(v->Panel_Mix->getPosition().x, 1200);
  const size_t from = game.mark();
  // Taps the mixer where it is at this moment, so the touch does land on it and is refused because
  // the slide has not finished.
  game.driver().tap(v->Panel_Mix->getPosition());
  EXPECT_EQ(v->Tool_Drag, View4::kDragIdle);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});

  game.driver().wait(1);
  EXPECT_EQ(v->Panel_Mix->getPosition(), eng::Vec2(780, 236));
  EXPECT_FALSE(v->Tool_In_Use);
  expectHandBetween(game, *v, {800, 337}, {511, 304});
}

TEST(View4Batter, TheMixerMixesForThreeSecondsThenLeavesAndTheTinComesIn) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 7);
  size_t from = game.mark();
  holdAt(game, View4::kMixer);
  game.driver().touchMove(screenAt(game, 568, 408));
  // The pours raise the step at their end; the mixer raises it at contact. Code that reads step 8
  // must therefore not assume that the batter is mixed.
  EXPECT_EQ(v->Tool_Step, 8) << "the mixing counts as done at once";
  EXPECT_EQ(v->Tool_Drag, 800);
  EXPECT_EQ(starting(game.lines(from), "sound:"),
            (std::vector<std::string>{"sound: drops-bottle 2.mp3", "sound: Meat grinder.mp3 loop"}));
  // The separate layers shrink to nothing at once and Bowel_Milk alone stays, now showing the
  // pictures of the mixed batter.
  for (eng::Sprite* s : {v->Bowel_Flour, v->Bowel_Baking, v->Bowel_Suger, v->Bowel_Butter, v->Bowel_Egg})
    EXPECT_EQ(s->getScaleX(), 0) << picture(*s);
  EXPECT_EQ(v->Bowel_Milk->getScaleX(), 1);
  EXPECT_EQ(picture(*v->Bowel_Milk), "V4_Mix_Anim_1.png");
  game.driver().touchUp(screenAt(game, 100, 100));  // lifting the finger changes nothing
  EXPECT_EQ(v->Tool_Drag, 800);

  game.driver().wait(0.85);
  EXPECT_EQ(picture(*v->Bowel_Milk), "V4_Mix_Anim_3.png") << "the batter frames, 0.5 s each";
  // After 0.85 s four frames of 0.2 s have passed, so the fifth of the run 4, 5, 3, 4, 5 is
  // showing.
  EXPECT_EQ(picture(*v->Use_Mix_3), "V4_Use_Mix_5.png") << "the beaters, 0.2 s each: 4, 5, 3";
  from = game.mark();
  // Brings the total to 3.05 s, just past the end of the mixing.
  game.driver().wait(2.2);
  EXPECT_EQ(starting(game.lines(from), "sound:"), std::vector<std::string>{"sound: stopAll"});
  EXPECT_EQ(picture(*v->Bowel_Milk), "V4_Mix_Anim_10.png");
  // Both frame animations have to be stopped, or they would go on changing the last batter picture
  // and turning the beaters while the mixer leaves.
  EXPECT_EQ(v->Bowel_Milk->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(v->Use_Mix_3->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(v->Use_Mix->getNumberOfRunningActions(), 1u) << "only the exit";

  game.driver().wait(0.5);
  EXPECT_EQ(v->Use_Mix->getPosition().x, 1200);
  EXPECT_EQ(v->Tool_Drag, View4::kDragIdle);
  // As after the water, the tool counts as in use until the next object has arrived, which keeps
  // the bowl from being taken early.
  EXPECT_TRUE(v->Tool_In_Use) << "the tin is coming in";
  EXPECT_GT(v->CB_Front->getPosition().x, -200);
  EXPECT_LT(v->CB_Front->getPosition().x, 231);
  game.driver().tap(screenAt(game, 510, 211));  // the bowl cannot be taken before the tin is there
  EXPECT_EQ(v->Tool_Drag, View4::kDragIdle);

  game.driver().wait(1);
  // The tin consists of three sprites that have to arrive at the same point, or its back, filling
  // and front would come apart.
  for (eng::Sprite* s : {v->CB_Back, v->CB_Lqd, v->CB_Front}) EXPECT_EQ(s->getPosition(), eng::Vec2(231, 231));
  EXPECT_FALSE(v->Tool_In_Use);
  // The hint now starts at the bowl and leads to the tin, the reverse of the earlier ones, which
  // ended at the bowl.
  expectHandBetween(game, *v, {511, 306}, {226, 294});
}
