/*
 * Runs actions on nodes through a Director, one frame of 1/60 s at a time, and checks what they
 * did against values worked out by hand. A table takes single and combined actions through
 * checkpoints; the other tests look at order, leftover time, drift, restored visibility, pictures,
 * percentages and clones. The fixture's sprite starts at (10, 20) with rotation 10, and many
 * expected numbers build on that. An action first advances in the tick after runAction(), so one
 * of 0.5 s ends in frame 30.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/PictureActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;

namespace {

// Durations turn into frame numbers through this step: 0.1 s is 6 frames, 0.25 s is 15.
constexpr double kFrame = 1.0 / 60.0;

// What an action can change on a node, compared as a whole.
struct State {
  // The tables fill these fields by position, so {{10, 20}, 2, 2, 10, 255, true} is position, both
  // scales, rotation, opacity and visibility. Swapping two floats here would still compile and
  // quietly change what the rows mean.
  Vec2 position;
  float scaleX, scaleY, rotation;
  int opacity;
  bool visible;
};

// Copies the values, so a state taken now can be compared with the same node some frames later.
State stateOf(const Node& n) {
  return {n.getPosition(), n.getScaleX(), n.getScaleY(), n.getRotation(), n.getOpacity(), n.isVisible()};
}

std::string describe(const State& s) {
  return formatString("pos (%g, %g) scale (%g, %g) rot %g opacity %d %s", s.position.x, s.position.y, s.scaleX,
                      s.scaleY, s.rotation, s.opacity, s.visible ? "visible" : "hidden");
}

::testing::AssertionResult sameState(const State& a, const State& e) {
  using engtest::near;
  // Positions, scales and rotation pass within a tolerance because they are summed up in floats;
  // opacity is a whole number and has to match exactly.
  if (engtest::nearPoint(a.position, e.position) && near(a.scaleX, e.scaleX) && near(a.scaleY, e.scaleY) &&
      near(a.rotation, e.rotation) && a.opacity == e.opacity && a.visible == e.visible)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << describe(a) << "\n   expected " << describe(e);
}

// A running scene with one sprite in it, advanced by director frames of 1/60 s.
class ActionTest : public ::testing::Test {
 protected:
  ActionTest() {
    // The scene has to be running before getRunningScene() can be used to add the sprite.
    director.runWithScene(Scene::create("Actions", {100, 100}));
    node = director.getRunningScene()->addChild(Sprite::create(engtest::solidTexture(2, 2, engtest::kRed)));
    node->setPosition(10, 20);
    node->setRotation(10);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) director.tick(kFrame);
  }
  int frameCount() const { return int(director.getFrameCount()); }

  Director director{{100, 100}};
  // Borrowed: the scene owns the sprite, and the pointer is dead once the scene's children are
  // removed.
  Sprite* node = nullptr;
};

// Start: position (10, 20), scale 1, rotation 10, opacity 255, visible; `setup` may change it.
TEST_F(ActionTest, EachActionsStatesAlongTheWayAndWhenItEnds) {
  // Frames count from 1, the first tick after the action was started. Checkpoints must be listed
  // in rising order, because the loop below only waits for the next one.
  struct Checkpoint {
    int frame;
    State expected;
  };
  // The action is made by a function rather than stored, so it is created only when its case runs,
  // after setup has changed the node.
  struct Case {
    const char* name;
    std::function<void(Node&)> setup;
    std::function<ActionPtr()> make;
    int doneAt;  // the frame in which it finishes
    std::vector<Checkpoint> checkpoints;
  };
  const auto none = [](Node&) {};
  // Rotate to takes the short way but lands on the angle asked for: from 10 to 350 is -20 degrees,
  // so halfway is 0 and the end is 350, not -10. From 730, the same direction as 10, the way to 0
  // is -10, with 725 halfway. Rotate by is not shortened: 10 + 450 / 2 = 235. Two jumps in 24
  // frames take 12 each, so the tops, 20 + 30 = 50, come in frames 6 and 18 while x moves evenly
  // from 10 to 50. A third of a fade out leaves 255 * 2 / 3 = 170.
  const Case cases[] = {
      {"scale to, uniform", none, [] { return scaleTo(0.5, 3); }, 30,
       {{15, {{10, 20}, 2, 2, 10, 255, true}}, {30, {{10, 20}, 3, 3, 10, 255, true}}}},
      {"scale to, x and y", none, [] { return scaleTo(0.5, 2, -1); }, 30,
       {{15, {{10, 20}, 1.5f, 0, 10, 255, true}}, {30, {{10, 20}, 2, -1, 10, 255, true}}}},
      {"move to", none, [] { return moveTo(0.5, {110, -20}); }, 30,
       {{15, {{60, 0}, 1, 1, 10, 255, true}}, {30, {{110, -20}, 1, 1, 10, 255, true}}}},
      {"move by", none, [] { return moveBy(0.5, {40, -10}); }, 30,
       {{15, {{30, 15}, 1, 1, 10, 255, true}}, {30, {{50, 10}, 1, 1, 10, 255, true}}}},
      {"zero-length move", none, [] { return moveTo(0, {5, 5}); }, 1, {{1, {{5, 5}, 1, 1, 10, 255, true}}}},
      {"jump to, at the top of the arc", none, [] { return jumpTo(0.5, {50, 20}, 30, 1); }, 30,
       {{15, {{30, 50}, 1, 1, 10, 255, true}}, {30, {{50, 20}, 1, 1, 10, 255, true}}}},
      {"jump to, two jumps", none, [] { return jumpTo(0.4, {50, 20}, 30, 2); }, 24,
       {{6, {{20, 50}, 1, 1, 10, 255, true}},
        {12, {{30, 20}, 1, 1, 10, 255, true}},
        {18, {{40, 50}, 1, 1, 10, 255, true}},
        {24, {{50, 20}, 1, 1, 10, 255, true}}}},
      {"rotate to, the short way across 0", none, [] { return rotateTo(0.5, 350); }, 30,
       {{15, {{10, 20}, 1, 1, 0, 255, true}}, {30, {{10, 20}, 1, 1, 350, 255, true}}}},
      {"rotate to, the short way across 180", [](Node& n) { n.setRotation(170); },
       [] { return rotateTo(0.5, -170); }, 30,
       {{15, {{10, 20}, 1, 1, 180, 255, true}}, {30, {{10, 20}, 1, 1, -170, 255, true}}}},
      {"rotate to, from a wound-up angle", [](Node& n) { n.setRotation(730); }, [] { return rotateTo(0.5, 0); },
       30, {{15, {{10, 20}, 1, 1, 725, 255, true}}, {30, {{10, 20}, 1, 1, 0, 255, true}}}},
      {"rotate by", none, [] { return rotateBy(0.5, 450); }, 30,
       {{15, {{10, 20}, 1, 1, 235, 255, true}}, {30, {{10, 20}, 1, 1, 460, 255, true}}}},
      {"fade out", none, [] { return fadeOut(0.5); }, 30,
       {{10, {{10, 20}, 1, 1, 10, 170, true}}, {30, {{10, 20}, 1, 1, 10, 0, true}}}},
      {"fade in", [](Node& n) { n.setOpacity(0); }, [] { return fadeIn(0.5); }, 30,
       {{10, {{10, 20}, 1, 1, 10, 85, true}}, {30, {{10, 20}, 1, 1, 10, 255, true}}}},
      {"fade to", [](Node& n) { n.setOpacity(200); }, [] { return fadeTo(0.5, 100); }, 30,
       {{15, {{10, 20}, 1, 1, 10, 150, true}}, {30, {{10, 20}, 1, 1, 10, 100, true}}}},
      {"show", [](Node& n) { n.setVisible(false); }, [] { return show(); }, 1,
       {{1, {{10, 20}, 1, 1, 10, 255, true}}}},
      {"hide", none, [] { return hide(); }, 1, {{1, {{10, 20}, 1, 1, 10, 255, false}}}},
      {"delay", none, [] { return delayTime(0.5); }, 30,
       {{15, {{10, 20}, 1, 1, 10, 255, true}}, {30, {{10, 20}, 1, 1, 10, 255, true}}}},
      {"blink ends as it found the node", [](Node& n) { n.setVisible(false); }, [] { return blink(0.5, 5); }, 30,
       {{30, {{10, 20}, 1, 1, 10, 255, false}}}},
      {"ease back out overshoots, then settles", none, [] { return easeBackOut(moveTo(0.5, {110, 20})); }, 30,
       {{15, {{10 + 100 * EaseBackOut::curve(0.5f), 20}, 1, 1, 10, 255, true}},
        {30, {{110, 20}, 1, 1, 10, 255, true}}}},
      {"sequence: each part starts from where the last ended", none,
       [] { return sequence(moveTo(0.25, {50, 20}), moveBy(0.25, {0, 10})); }, 30,
       {{15, {{50, 20}, 1, 1, 10, 255, true}}, {30, {{50, 30}, 1, 1, 10, 255, true}}}},
      {"spawn: together, done with the longest", none,
       [] { return spawn(moveBy(0.5, {60, 0}), fadeOut(0.25)); }, 30,
       {{15, {{40, 20}, 1, 1, 10, 0, true}}, {30, {{70, 20}, 1, 1, 10, 0, true}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* scene = director.getRunningScene();
    // A new sprite per case keeps one case's changes out of the next. Removing the old one leaves
    // the member pointing nowhere until the next line sets it again.
    scene->removeAllChildren();
    node = scene->addChild(Sprite::create());
    node->setPosition(10, 20);
    node->setRotation(10);
    // Runs after the default position and rotation are set, so a case can override them.
    c.setup(*node);
    node->runAction(c.make());
    // The director's frame count goes on across cases, so frames are measured from here.
    const int start = frameCount();
    size_t next = 0;
    for (int f = 1; f <= c.doneAt; ++f) {
      // Checked before every tick up to the last, this catches an action that ends early; the
      // check after the loop catches one that ends late.
      EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "before frame " << f;
      frames(1);
      ASSERT_EQ(frameCount() - start, f);
      if (next < c.checkpoints.size() && c.checkpoints[next].frame == f) {
        EXPECT_TRUE(sameState(stateOf(*node), c.checkpoints[next++].expected)) << "at frame " << f;
      }
    }
    // Fails if a checkpoint was skipped, such as one out of order or later than the final frame.
    EXPECT_EQ(next, c.checkpoints.size());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "done in frame " << c.doneAt;
    const State end = stateOf(*node);
    frames(5);  // and nothing moves afterwards
    EXPECT_TRUE(sameState(stateOf(*node), end));
  }
}

TEST_F(ActionTest, EaseBackOutOvershootsByTheUsualTenPercent) {
  node->setPosition(0, 0);
  node->runAction(easeBackOut(moveTo(1, {100, 0})));
  float peak = 0;
  for (int f = 0; f < 60; ++f) {
    frames(1);
    // The curve is only sampled once per frame and its true top may fall between two samples,
    // which the tolerance of 0.1 below allows for.
    peak = std::max(peak, node->getPosition().x);
  }
  EXPECT_NEAR(peak, 110, 0.1);
  // Compared exactly: the last frame has to land on the target itself, not near it.
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
  EXPECT_FLOAT_EQ(EaseBackOut::curve(0), 0);
  EXPECT_FLOAT_EQ(EaseBackOut::curve(1), 1);
}

TEST_F(ActionTest, ActionsOnOneNodeRunInTheOrderTheyWereStarted) {
  std::vector<std::string> calls;
  node->runAction(moveTo(0.5, {110, 20}));
  // After 15 of 30 frames x is 10 + 50 = 60 and y is 20 + 20 = 40. This works only if each move
  // adds its own change to where the node is, instead of writing a position worked out from its
  // own start.
  node->runAction(moveBy(0.5, {0, 40}));  // moves on one node add up: half of each
  node->runAction(callFunc([&](Node*) { calls.push_back("first"); }));
  node->runAction(callFunc([&](Node*) { calls.push_back("second"); }));
  frames(15);
  EXPECT_TRUE(engtest::nearPoint(node->getPosition(), {60, 40}));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ActionTest, AHopAndASidewaysWobbleTogetherMakeOneMotionAndLandBack) {
  // The mixer's shake: a jump on the spot while it moves left and back.
  const Vec2 home = node->getPosition();
  // Both branches last 0.5 s, 0.2 + 0.3 for the sideways one, and its two moves cancel out, so
  // each cycle ends where it began.
  node->runAction(repeatForever(spawn(jumpTo(0.5, home, 5, 1), sequence(moveBy(0.2, {-10, 0}), moveBy(0.3, {10, 0})))));
  frames(15);  // 0.25 s: the top of the hop, the way back begun
  // The move left ended at 0.2 s and the way back is 0.05 of 0.3 s old: x is -10 + 1.67 = -8.33
  // from home, at the full height of 5.
  EXPECT_TRUE(engtest::nearPoint(node->getPosition(), home + Vec2{-10 + 10 * 0.05f / 0.3f, 5}, 1e-2f));
  frames(15);
  EXPECT_TRUE(engtest::nearPoint(node->getPosition(), home, 1e-3f));
  // The hundred cycles of 30 frames may add up small float errors, hence the wider tolerance than
  // after the first.
  frames(30 * 100);  // a hundred cycles later it has not wandered off
  EXPECT_TRUE(engtest::nearPoint(node->getPosition(), home, 1e-2f));
}

TEST_F(ActionTest, ASequenceFiresItsInstantsWhenItReachesThem) {
  std::vector<std::pair<std::string, int>> fired;
  auto mark = [&](const char* what) {
    return callFunc([&fired, this, what](Node*) { fired.emplace_back(what, frameCount()); });
  };
  // Instants take no time, so those in a row fire in one frame: the mark after 0.1 s and the hide
  // both in frame 6, the last two marks and the show in frame 12.
  node->runAction(sequence(mark("start"), delayTime(0.1), mark("after 0.1"), hide(), delayTime(0.1),
                           mark("after 0.2"), show(), mark("end")));
  // Frame 11 is the last in which the node is still hidden.
  frames(11);
  EXPECT_FALSE(node->isVisible());
  frames(1);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{{"start", 1}, {"after 0.1", 6}, {"after 0.2", 12},
                                                              {"end", 12}}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ASequenceCarriesLeftoverTimeIntoItsNextPart) {
  node->setPosition(0, 0);
  // The delay takes one and a half frames. If the move began only with the frame after it, x would
  // still be 0 in frame 2 instead of 30 / 6 = 5.
  node->runAction(sequence(delayTime(0.025), moveBy(0.05, {30, 0})));
  frames(2);  // 1/30 s: the delay ended 1/120 s ago, a sixth of the move
  EXPECT_TRUE(engtest::nearPoint(node->getPosition(), {5, 0}));
}

TEST_F(ActionTest, RepeatForeverDoesNotDrift) {
  // A 0.1-s ping-pong: a cycle is 12 frames, so after 10 000 cycles it is back at the start.
  node->runAction(repeatForever(sequence(scaleTo(0.1, 2), scaleTo(0.1, 1))));
  // A cycle of one and a half frames: leftover time must carry into the next cycle.
  auto* other = director.getRunningScene()->addChild(Node::create());
  // Were the leftover half frame dropped, each cycle would take two frames and x would end at
  // 120006 / 2 = 60003, far from the 80004 expected below.
  other->runAction(repeatForever(moveBy(0.025, {1, 0})));
  frames(10000 * 12);
  EXPECT_NEAR(node->getScale(), 1, 1e-4);
  // Three frames are half of the six that scale from 1 to 2, so 1.5 is expected; three more
  // complete the way up.
  frames(3);
  EXPECT_NEAR(node->getScale(), 1.5, 1e-3);
  frames(3);
  EXPECT_NEAR(node->getScale(), 2, 1e-3);
  // 2000.1 s of game time: 80 004 cycles of 0.025 s.
  EXPECT_NEAR(other->getPosition().x, 80004, 0.05);
}

TEST_F(ActionTest, BlinkBlinksAndRestoresTheVisibilityItFound) {
  int hides = 0;
  bool was = true;
  node->runAction(blink(0.5, 5));
  for (int f = 0; f < 30; ++f) {
    frames(1);
    // Counts only the change from visible to hidden, so a hidden stretch of several frames is one
    // blink. Five blinks in 30 frames are six frames each.
    if (was && !node->isVisible()) ++hides;
    was = node->isVisible();
  }
  EXPECT_EQ(hides, 5);
  EXPECT_TRUE(node->isVisible());

  // Stopped while it has the node hidden, by any route: the visibility comes back.
  struct Case {
    const char* name;
    std::function<ActionPtr()> make;
    // Gets both the node and the running action, as some routes stop one action and others stop
    // them all.
    std::function<void(Node&, Action*)> stop;
  };
  // In the wrapped cases only the outer action is stopped, so the stop has to be passed down to
  // the blink inside for it to restore the node.
  const Case cases[] = {
      {"stop the action", [] { return blink(0.5, 5); }, [](Node& n, Action* a) { n.stopAction(a); }},
      {"stop all actions", [] { return blink(0.5, 5); }, [](Node& n, Action*) { n.stopAllActions(); }},
      {"stop its sequence", [] { return sequence(delayTime(0), blink(0.5, 5)); },
       [](Node& n, Action* a) { n.stopAction(a); }},
      {"stop its repeat", [] { return repeatForever(blink(0.5, 5)); }, [](Node& n, Action* a) { n.stopAction(a); }},
      {"stop its spawn", [] { return spawn(blink(0.5, 5), delayTime(1)); },
       [](Node& n, Action* a) { n.stopAction(a); }},
      {"stop its easing", [] { return easeBackOut(blink(0.5, 5)); }, [](Node& n, Action* a) { n.stopAction(a); }},
  };
  for (const Case& c : cases) {
    // Must come before the action starts: this is the visibility the blink finds and has to bring
    // back.
    node->setVisible(true);
    Action* a = node->runAction(c.make());
    frames(2);
    // Without this check a blink that had not yet hidden the node would let the test pass with
    // nothing restored.
    ASSERT_FALSE(node->isVisible()) << c.name;
    c.stop(*node, a);
    EXPECT_TRUE(node->isVisible()) << c.name;
    // A blink that was still running would hide the node again within these frames.
    frames(10);
    EXPECT_TRUE(node->isVisible()) << c.name;
  }
}

TEST_F(ActionTest, FrameAnimationShowsEachFrameInTurnAndLeavesTheLast) {
  std::vector<std::shared_ptr<Texture>> pictures;
  for (const char* name : {"a", "b", "c"}) pictures.push_back(engtest::solidTexture(4, 2, engtest::kRed, name));
  // Its different size shows that the node's content size follows the picture: it ends at 6 by 3,
  // not 4 by 2.
  pictures[2] = engtest::solidTexture(6, 3, engtest::kBlue, "c");  // a frame of its own size
  node->runAction(animate(pictures, 0.1));
  std::vector<std::pair<std::string, int>> shown;  // each picture and the frame it came in
  // The animation needs only 18 frames, three pictures of 6 each; the other 12 show that the last
  // picture stays.
  for (int f = 1; f <= 30; ++f) {
    frames(1);
    // Adds an entry only when the name changes, so a picture held for several frames is listed
    // once, with its first frame.
    if (shown.empty() || shown.back().first != node->getTexture()->name) shown.emplace_back(node->getTexture()->name, f);
  }
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 6}, {"c", 12}}));
  EXPECT_EQ(node->getContentSize(), Size(6, 3));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ProgressToMovesABarsPercentage) {
  auto* bar = director.getRunningScene()->addChild(ProgressBar::create(Sprite::create()));
  bar->setPercentage(20);
  bar->runAction(progressTo(0.5, 80));
  frames(15);
  // Progress starts from the bar's present value: 20 + (80 - 20) / 2 = 50.
  EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
  frames(15);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 80);

  // The empty picture list also has to pass without effect, and the sequence still has to finish
  // rather than wait on a node it cannot change.
  node->runAction(sequence(progressTo(0.1, 50), animate({}, 0.1)));  // wrong kind of node: nothing
  frames(10);
  EXPECT_TRUE(sameState(stateOf(*node), {{10, 20}, 1, 1, 10, 255, true}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ClonesStartFresh) {
  // The original is only cloned, not run. Each clone takes 12 frames and has to start from the
  // node as it is by then: x goes from 10 to 20 to 30 and rotation from 10 to 100 to 190.
  auto original = sequence(moveBy(0.1, {10, 0}), rotateBy(0.1, 90));
  node->runAction(original->clone());
  frames(12);
  node->runAction(original->clone());
  frames(12);
  EXPECT_TRUE(sameState(stateOf(*node), {{30, 20}, 1, 1, 190, 255, true}));
  EXPECT_DOUBLE_EQ(original->duration(), 0.2);
}

}  // namespace
