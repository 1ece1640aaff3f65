/*
 * Sends touches and key releases straight into an EventDispatcher and compares the exact sequence
 * of handler calls. Listeners hang on nodes of one scene, and a Began walks them from front to
 * back until one both takes and swallows the touch. The dispatcher then remembers the takers under
 * the touch id, so later phases go to them alone until the touch ends, is cancelled or is dropped.
 * Several tests remove nodes from within a handler or between phases, to pin down who still hears
 * about the touch.
 */
#include <gtest/gtest.h>

#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;

namespace {

// Touches go straight to a scene through a dispatcher; every handler writes a line to `log`.
class EventDispatcherTest : public ::testing::Test {
 protected:
  // A listener named `name` that takes the touch if `takes`, swallowing if `swallows`.
  TouchListener listener(std::string name, bool takes = true, bool swallows = true) {
    // The handlers capture `name` by value because they run long after this call has returned, but
    // they reach `log` through the fixture.
    TouchListener l;
    l.began = [this, name, takes](const Touch& t) {
      log.push_back(name + " began " + pos(t.location));
      return takes;
    };
    l.moved = [this, name](const Touch& t) {
      log.push_back(name + " moved " + pos(t.previousLocation) + "->" + pos(t.location));
    };
    l.ended = [this, name](const Touch& t) {
      log.push_back(name + " ended " + pos(t.location) + " from " + pos(t.startLocation));
    };
    l.cancelled = [this, name](const Touch&) { log.push_back(name + " cancelled"); };
    l.swallow = swallows;
    return l;
  }
  // Among children of equal z the one added later is in front, so a test reads from back to front.
  Node* add(Node& parent, const std::string& name, int z = 0, bool takes = true, bool swallows = true) {
    Node* n = parent.addChild(Node::create(), z);
    n->addTouchListener(listener(name, takes, swallows));
    return n;
  }
  static std::string pos(Vec2 p) { return formatString("%g,%g", p.x, p.y); }
  void touch(TouchPhase phase, Vec2 p, int id = 1) { dispatcher.dispatchTouch(*scene, phase, id, p); }
  // Empties the log as it returns it, so each check sees only what happened since the previous
  // one.
  std::vector<std::string> takeLog() { return std::exchange(log, {}); }

  std::unique_ptr<Scene> scene = Scene::create("Touches", {100, 100});
  EventDispatcher dispatcher;
  std::vector<std::string> log;
};

TEST_F(EventDispatcherTest, ListenersAreAskedFrontMostNodeFirst) {
  // Everyone takes the touch and nobody swallows it, so the log shows the complete order. Children
  // with z of 0 or more come before their parent and negative ones after it, which puts the scene
  // itself between "b" and "c".
  scene->addTouchListener(listener("scene", true, false));
  Node* a = add(*scene, "a", 0, true, false);
  a->addChild(Node::create(), -1)->addTouchListener(listener("a-under", true, false));
  a->addChild(Node::create(), 1)->addTouchListener(listener("a-over", true, false));
  add(*scene, "b", 0, true, false);
  add(*scene, "c", -1, true, false);
  Node* silent = scene->addChild(Node::create(), 5);  // no listener of its own
  silent->addChild(Node::create())->addTouchListener(listener("deep", true, false));

  touch(TouchPhase::Began, {1, 1});
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"deep began 1,1", "b began 1,1", "a-over began 1,1", "a began 1,1",
                                                 "a-under began 1,1", "scene began 1,1", "c began 1,1"}));
  scene->reorderChild(a, 5);  // a new arrival: in front of the other z-5 child now
  // A new id, because touch 1 was never ended and is still being tracked.
  touch(TouchPhase::Began, {2, 2}, 2);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"a-over began 2,2", "a began 2,2", "a-under began 2,2",
                                                 "deep began 2,2", "b began 2,2", "scene began 2,2", "c began 2,2"}));
}

TEST_F(EventDispatcherTest, ASwallowingListenerHidesTheTouchFromThoseBehindIt) {
  add(*scene, "back");
  add(*scene, "middle");
  // Its swallow flag is on, but a listener that declines hides nothing: "middle" is still asked.
  // "middle" then takes and swallows, so "back" hears nothing.
  add(*scene, "front", 0, /*takes=*/false);
  touch(TouchPhase::Began, {1, 1});
  touch(TouchPhase::Moved, {2, 3});
  touch(TouchPhase::Ended, {4, 5});
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"front began 1,1", "middle began 1,1", "middle moved 1,1->2,3",
                                                 "middle ended 4,5 from 1,1"}));
}

TEST_F(EventDispatcherTest, OnlyATakenTouchGetsMovedAndEnded) {
  add(*scene, "declines", 0, /*takes=*/false);
  touch(TouchPhase::Began, {1, 1});
  touch(TouchPhase::Moved, {2, 2});
  touch(TouchPhase::Ended, {3, 3});
  touch(TouchPhase::Moved, {4, 4}, 7);  // never began
  touch(TouchPhase::Ended, {4, 4}, 7);
  EXPECT_EQ(takeLog(), std::vector<std::string>{"declines began 1,1"});
}

TEST_F(EventDispatcherTest, ANonSwallowingListenerInFrontSharesTheTouch) {
  add(*scene, "far");
  add(*scene, "swallower");
  // Sharing stops at the swallower: "watcher" and "swallower" both follow the touch to its end,
  // while "far" is never asked.
  add(*scene, "watcher", 0, true, /*swallows=*/false);
  touch(TouchPhase::Began, {1, 1});
  touch(TouchPhase::Moved, {2, 2});
  touch(TouchPhase::Cancelled, {2, 2});
  touch(TouchPhase::Ended, {3, 3});  // already over
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"watcher began 1,1", "swallower began 1,1", "watcher moved 1,1->2,2",
                                                 "swallower moved 1,1->2,2", "watcher cancelled",
                                                 "swallower cancelled"}));
}

// The two touches overlap and end in reverse order, and each must still report its own start
// point, 5,5 and 1,1.
TEST_F(EventDispatcherTest, TouchesAreTrackedById) {
  add(*scene, "n");
  touch(TouchPhase::Began, {1, 1}, 1);
  touch(TouchPhase::Began, {5, 5}, 2);
  touch(TouchPhase::Ended, {6, 6}, 2);
  touch(TouchPhase::Ended, {2, 2}, 1);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"n began 1,1", "n began 5,5", "n ended 6,6 from 5,5",
                                                 "n ended 2,2 from 1,1"}));
}

TEST_F(EventDispatcherTest, AHandlerMayDestroyItsOwnNodeOrOthers) {
  add(*scene, "behind");
  Node* victim = add(*scene, "victim", 0, true, false);
  // Added last at z 0, so it is asked first and can remove "victim" before that node's turn.
  Node* self = scene->addChild(Node::create());
  TouchListener l = listener("self", true, false);
  l.began = [this, victim](const Touch&) {
    log.push_back("self began");
    victim->removeFromParent();  // not yet asked: skipped
    return true;
  };
  l.ended = [this, self](const Touch&) {
    log.push_back("self ended");
    // Its second listener also took this touch, yet gets no Ended once the node has gone. "behind"
    // must still get its own, so removing one taker may not cut the round short.
    self->removeFromParent();
  };
  self->addTouchListener(l);
  // Listeners on one node are asked in the order they were added.
  self->addTouchListener(listener("self's second", true, false));  // same node, after the first
  touch(TouchPhase::Began, {1, 1});
  touch(TouchPhase::Ended, {1, 1});
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"self began", "self's second began 1,1", "behind began 1,1",
                                                 "self ended", "behind ended 1,1 from 1,1"}));
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  touch(TouchPhase::Began, {1, 1});
  EXPECT_EQ(takeLog(), std::vector<std::string>{"behind began 1,1"});
}

TEST_F(EventDispatcherTest, ATakerDestroyedBeforeTheTouchEndsHearsNoMore) {
  Node* n = add(*scene, "n");
  touch(TouchPhase::Began, {1, 1});
  // `n` must not be used from here on. The dispatcher still has the touch on record and has to
  // cope with its taker being gone.
  n->removeFromParent();
  touch(TouchPhase::Moved, {2, 2});
  touch(TouchPhase::Ended, {2, 2});
  EXPECT_EQ(takeLog(), std::vector<std::string>{"n began 1,1"});
}

TEST_F(EventDispatcherTest, DroppedTouchesGetNoMoreEvents) {
  add(*scene, "n");
  touch(TouchPhase::Began, {1, 1});
  // Forgets the touch silently: the taker gets neither Cancelled now nor Ended later.
  dispatcher.dropTouches();
  touch(TouchPhase::Ended, {2, 2});
  EXPECT_EQ(takeLog(), std::vector<std::string>{"n began 1,1"});
}

// Keys have no swallowing, so one release goes on through every listener, from the front to the
// scene itself.
TEST_F(EventDispatcherTest, KeyReleasesReachEveryKeyListenerFrontFirst) {
  std::vector<std::string> keys;
  auto keyListener = [&keys](std::string name) {
    return KeyListener{[&keys, name](KeyCode k) { keys.push_back(name + (k == KeyCode::Back ? " back" : " other")); }};
  };
  scene->addKeyListener(keyListener("scene"));
  Node* level = scene->addChild(Node::create());
  level->addKeyListener(keyListener("level"));
  // Removing the node skips the listeners left on it, but the walk carries on to the scene behind.
  level->addKeyListener({[&keys, level](KeyCode) {
    keys.push_back("closer");
    level->removeFromParent();
  }});
  level->addKeyListener(keyListener("after the closer"));
  dispatcher.dispatchKeyRelease(*scene, KeyCode::Back);
  // "level" has gone by now, so only the scene's listener answers the second key.
  dispatcher.dispatchKeyRelease(*scene, KeyCode::Other);
  EXPECT_EQ(keys, (std::vector<std::string>{"level back", "closer", "scene back", "scene other"}));
}

}  // namespace
