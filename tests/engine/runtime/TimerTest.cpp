/*
 * Runs node timers against a Director that is ticked by hand, so no real time passes and each
 * firing can be tied to a frame number. The fixture starts a scene; a test then schedules
 * callbacks on nodes, advances the game with frames(), and checks what the callbacks recorded. The
 * callbacks hold references to the test's locals, so a timer must not be ticked after those locals
 * are gone.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;

namespace {

class TimerTest : public ::testing::Test {
 protected:
  TimerTest() { director.runWithScene(Scene::create("Timers", {100, 100})); }
  Scene& scene() { return *director.getRunningScene(); }
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) director.tick(dt);
  }
  int frame() const { return int(director.getFrameCount()); }

  // Members are built before the constructor body runs, so the director already exists when that
  // body gives it a scene.
  Director director{{100, 100}};
};

TEST_F(TimerTest, DelayZeroFiresOnTheNextFrameOnce) {
  std::vector<int> firedAt;
  Node* n = scene().addChild(Node::create());
  n->scheduleOnce("now", [&](float) {
    firedAt.push_back(frame());
    // Added while frame 1 is handling its timers, so it has to wait for frame 2 instead of firing
    // in the same pass.
    n->scheduleOnce("from inside", [&](float) { firedAt.push_back(frame()); }, 0);
  }, 0);
  frames(5);
  EXPECT_EQ(firedAt, (std::vector<int>{1, 2}));
  EXPECT_FALSE(n->isScheduled("now"));
  EXPECT_FALSE(n->isScheduled("from inside"));
}

TEST_F(TimerTest, AOneShotFiresWhenItsDelayHasPassed) {
  int firedAt = 0;
  scene().addChild(Node::create())->scheduleOnce("later", [&](float) { firedAt = frame(); }, 0.5f);
  frames(60);
  // 0.5 s at 60 frames per second is 30 frames.
  EXPECT_EQ(firedAt, 30);
}

// Ten times per second of game time, whatever the frame rate: slow frames catch up.
TEST_F(TimerTest, ARepeatingTimerKeepsItsRateAtAnyFrameRate) {
  for (double dt : {1.0 / 60, 1.0 / 30, 1.0 / 24, 1.0 / 7, 0.25, 1.0}) {
    SCOPED_TRACE(dt);
    // Drops the previous round's timer, whose callback refers to a counter that has gone out of
    // scope.
    scene().removeAllChildren();
    int fired = 0;
    scene().addChild(Node::create())->schedule("tick", [&](float) { ++fired; }, 0.1f);
    // Rounded because 1 / dt need not be a whole number in floating point. With dt = 1.0 this is
    // one frame, which must fire ten times.
    frames(int(std::lround(1 / dt)), dt);
    EXPECT_EQ(fired, 10);
    // 59 more seconds make 60 in all, long enough for a small error per firing to show in the
    // count.
    frames(int(std::lround(59 / dt)), dt);
    EXPECT_EQ(fired, 600);
  }
}

TEST_F(TimerTest, ARepeatingTimerFirstFiresAfterOneInterval) {
  std::vector<int> firedAt;
  scene().addChild(Node::create())->schedule("tick", [&](float) { firedAt.push_back(frame()); }, 0.1f);
  frames(20);
  // 0.1 s is 6 frames, and each later firing is another 6 on.
  EXPECT_EQ(firedAt, (std::vector<int>{6, 12, 18}));
}

TEST_F(TimerTest, IntervalZeroFiresOncePerFrame) {
  int fired = 0;
  scene().addChild(Node::create())->schedule("every frame", [&](float) { ++fired; }, 0);
  // Long frames show that interval 0 has nothing to catch up on: seven frames give seven calls.
  frames(7, 0.5);
  EXPECT_EQ(fired, 7);
}

TEST_F(TimerTest, ATimerMayUnscheduleOrRescheduleItselfFromItsCallBack) {
  int once = 0, slow = 0;
  Node* n = scene().addChild(Node::create());
  n->schedule("once", [&](float) {
    ++once;
    n->unschedule("once");
  }, 0);
  n->schedule("speed", [&](float) {
    ++slow;
    n->schedule("speed", [&](float) { ++slow; }, 0.5f);  // replaces itself
  }, 0);
  frames(60);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(n->isScheduled("once"));
  EXPECT_EQ(slow, 1 + 1);  // at frame 1, then every 0.5 s from frame 2: at frame 31 (61 is not reached)
  EXPECT_TRUE(n->isScheduled("speed"));
}

TEST_F(TimerTest, ATimerOfADestroyedNodeNeverFires) {
  int fired = 0;
  auto counter = [&fired](float) { ++fired; };

  Node* early = scene().addChild(Node::create());
  early->scheduleOnce("t", counter, 0);
  early->removeFromParent();

  // Destroyed in the same frame by an earlier timer, or by its own node's earlier timer.
  Node* killer = scene().addChild(Node::create());
  Node* victim = scene().addChild(Node::create());
  Node* victimChild = victim->addChild(Node::create());
  // This and the victims' timers are all due in frame 6. Being scheduled first, it removes the
  // victim and its child before their turn.
  killer->scheduleOnce("kill", [victim](float) { victim->removeFromParent(); }, 0.1f);
  victim->schedule("t", counter, 0.1f);
  victimChild->schedule("t", counter, 0.1f);

  Node* self = scene().addChild(Node::create());
  // The callback destroys the node its own timer belongs to, so it must not touch self afterwards.
  self->scheduleOnce("suicide", [self](float) { self->removeFromParent(); }, 0.1f);
  self->schedule("t", counter, 0.1f);

  Node* stopped = scene().addChild(Node::create());
  stopped->schedule("t", counter, 0.1f);
  stopped->scheduleOnce("t2", counter, 0.2f);
  stopped->unscheduleAllTimers();

  frames(60);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(scene().getChildrenCount(), 2u);  // killer and stopped
}

TEST_F(TimerTest, ReschedulingAKeyReplacesItsTimer) {
  std::vector<std::string> calls;
  Node* n = scene().addChild(Node::create());
  n->scheduleOnce("k", [&](float) { calls.push_back("old"); }, 0.1f);
  n->scheduleOnce("k", [&](float) { calls.push_back("new"); }, 0.2f);
  // Six frames reach 0.1 s, when the replaced timer would have fired; six more reach 0.2 s.
  frames(6);
  EXPECT_TRUE(calls.empty());
  frames(6);
  EXPECT_EQ(calls, std::vector<std::string>{"new"});
}

TEST_F(TimerTest, OnlyTheClockMovesWhileTheFrameLoopIsStopped) {
  int fired = 0;
  scene().addChild(Node::create())->schedule("tick", [&](float) { ++fired; }, 0);
  director.stopAnimation();
  frames(30);
  EXPECT_EQ(fired, 0);
  // The 30 ticks still add up to 0.5 s of game time, though no timer ran.
  EXPECT_NEAR(director.getTime(), 0.5, 1e-9);
  director.startAnimation();
  frames(1);
  EXPECT_EQ(fired, 1);
}

}  // namespace
