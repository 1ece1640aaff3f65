// Call-backs that stop, remove or restart things in the middle of a frame. Run under ASan,
// these also show that nothing touches a node after it is gone.

#include <gtest/gtest.h>

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/runtime/Director.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;

namespace {

// Sets the given flag when the node is destroyed, which tells real destruction from mere removal
// from the tree. The flag must outlive the node.
struct Watched : Node {
  explicit Watched(bool* destroyed) : destroyed_(destroyed) {}
  ~Watched() override { *destroyed_ = true; }
  bool* destroyed_;
};

// Each test gets its own Director with an empty running scene, so its first tick is frame 1.
class ActionCallbackTest : public ::testing::Test {
 protected:
  ActionCallbackTest() { director.runWithScene(Scene::create("Callbacks", {100, 100})); }
  Scene& scene() { return *director.getRunningScene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) director.tick(1.0 / 60.0);
  }
  ActionPtr count(int& n) {
    return callFunc([&n](Node*) { ++n; });
  }

  Director director{{100, 100}};
};

TEST_F(ActionCallbackTest, StoppingAllActionsCancelsPendingCallBacks) {
  int fired = 0;
  Node* n = scene().addChild(Node::create());
  n->runAction(sequence(delayTime(0.1), count(fired)));
  n->runAction(repeatForever(sequence(delayTime(0.05), count(fired))));
  // The call-backs are due in frames 6 and 3, so after two frames both are still waiting.
  frames(2);
  n->stopAllActions();
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  frames(60);
  EXPECT_EQ(fired, 0);
}

TEST_F(ActionCallbackTest, ACallBackThatStopsItsOwnNodesActionsEndsTheRestOfItsSequence) {
  int after = 0, other = 0;
  Node* n = scene().addChild(Node::create());
  // Both parts are instants and would run in the same tick, so the sequence has to notice the stop
  // between its parts, not at the next frame.
  n->runAction(sequence(callFunc([](Node* self) { self->stopAllActions(); }), count(after)));
  n->runAction(sequence(delayTime(0.05), count(other)));  // started before the stop: stopped too
  frames(10);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(other, 0);
}

TEST_F(ActionCallbackTest, ACallBackThatRemovesItsOwnNode) {
  struct Case {
    const char* name;
    std::function<ActionPtr(ActionPtr)> wrap;  // puts the removing call-back somewhere
    int removedIn;                             // the frame it fires in
  };
  // 0.05 s is three frames of 1/60 s, which puts the wrapped call-backs in frame 3; the bare one
  // fires in frame 1.
  const Case cases[] = {
      {"alone", [](ActionPtr r) { return r; }, 1},
      {"in a sequence", [](ActionPtr r) { return sequence(delayTime(0.05), std::move(r), delayTime(0.05)); }, 3},
      {"in a repeat", [](ActionPtr r) { return repeatForever(sequence(delayTime(0.05), std::move(r))); }, 3},
      {"in a spawn",
       [](ActionPtr r) { return spawn(moveBy(0.5, {10, 0}), sequence(delayTime(0.05), std::move(r))); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool gone = false, childGone = false;
    int later = 0, sameNode = 0, child = 0;
    Node* n = scene().addChild(std::make_unique<Watched>(&gone));
    Node* kid = n->addChild(std::make_unique<Watched>(&childGone));
    n->runAction(sequence(c.wrap(callFunc([](Node* self) { self->removeFromParent(); })), count(later)));
    n->runAction(repeatForever(count(sameNode)));  // after it in the same frame, on the same node
    kid->runAction(repeatForever(count(child)));
    frames(10);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(childGone);
    EXPECT_EQ(later, 0);
    // The counters run once per frame and come after the remover, so the removal frame does not
    // count: 3 - 1 = 2, or 0 for the bare call-back.
    EXPECT_EQ(sameNode, c.removedIn - 1);
    EXPECT_EQ(child, c.removedIn - 1);
    EXPECT_EQ(scene().getChildrenCount(), 0u);
  }
}

TEST_F(ActionCallbackTest, ACallBackThatRemovesAnotherNodeStopsItsWorkThatFrame) {
  bool gone = false;
  int fired = 0;
  Node* first = scene().addChild(Node::create());
  Node* victim = scene().addChild(std::make_unique<Watched>(&gone));
  Node* kid = victim->addChild(Node::create());
  victim->runAction(count(fired));
  kid->runAction(count(fired));
  kid->scheduleOnce("t", [&](float) { ++fired; }, 0);
  // Started last, yet it has to run before the victim's actions for the count to stay at 1:
  // actions go by the order of the nodes in the scene, not by when they were started.
  first->runAction(callFunc([victim](Node*) { victim->removeFromParent(); }));
  // Timers run before actions, so the kid's timer fires first; the actions then never do.
  frames(3);
  EXPECT_TRUE(gone);
  EXPECT_EQ(fired, 1);
}

TEST_F(ActionCallbackTest, ACallBackThatRemovesItsParentOrTheWholeTree) {
  int after = 0;
  bool parentGone = false;
  Node* parent = scene().addChild(std::make_unique<Watched>(&parentGone));
  Node* child = parent->addChild(Node::create());
  // Removing the parent also takes away the child whose call-back is still running, in frame 1;
  // the rest of its sequence must not follow.
  child->runAction(sequence(callFunc([parent](Node*) { parent->removeFromParent(); }), count(after)));
  Node* other = scene().addChild(Node::create());
  // In frame 3 this clears the scene, its own node included.
  other->runAction(sequence(delayTime(0.05), callFunc([this](Node*) { scene().removeAllChildren(); }), count(after)));
  frames(10);
  EXPECT_TRUE(parentGone);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(scene().getChildrenCount(), 0u);
}

TEST_F(ActionCallbackTest, ActionsStartedByACallBackFirstRunInTheNextFrame) {
  std::vector<int> firedAt;
  Node* n = scene().addChild(Node::create());
  n->runAction(callFunc([&](Node* self) {
    firedAt.push_back(int(director.getFrameCount()));
    // This action on the running node and the one on a node added later in the scene both wait for
    // frame 2, so a call-back cannot extend the frame it runs in.
    self->runAction(callFunc([&](Node*) { firedAt.push_back(int(director.getFrameCount())); }));
    scene().addChild(Node::create())->runAction(
        callFunc([&](Node*) { firedAt.push_back(int(director.getFrameCount())); }));
  }));
  frames(3);
  EXPECT_EQ(firedAt, (std::vector<int>{1, 2, 2}));
}

TEST_F(ActionCallbackTest, ACallBackMayRestartItsNodeWithANewAction) {
  int cycles = 0;
  Node* n = scene().addChild(Node::create());
  // The lambda refers to itself through the std::function, so that variable has to outlive the
  // actions. A restart begins with the next frame and 0.1 s takes six, giving calls in frames 6,
  // 12 and so on to 60: ten in all.
  std::function<void(Node*)> again = [&](Node* self) {
    ++cycles;
    self->stopAllActions();
    self->runAction(sequence(delayTime(0.1), callFunc(again)));
  };
  n->runAction(sequence(delayTime(0.1), callFunc(again)));
  frames(60);
  EXPECT_EQ(cycles, 10);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

}  // namespace
