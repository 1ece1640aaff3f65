#include <gtest/gtest.h>

#include <limits>

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;
using engtest::CapturedTrace;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A scene that counts what runs in it: a timer and an action every frame, touches it gets, and
// whether it still exists.
struct Probe {
  int timers = 0, actions = 0, touches = 0;
  bool destroyed = false;
};

class ProbeScene : public Scene {
 public:
  ProbeScene(std::string name, Probe& probe) : Scene(std::move(name), {2, 2}), probe_(probe) {
    schedule("count", [this](float) { ++probe_.timers; }, 0);
    runAction(repeatForever(callFunc([this](Node*) { ++probe_.actions; })));
    addTouchListener({[this](const Touch&) { return ++probe_.touches, true; }, {}, {}, {}, true});
  }
  ~ProbeScene() override { probe_.destroyed = true; }

 private:
  Probe& probe_;
};

class DirectorTest : public ::testing::Test {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) director.tick(kFrame);
  }
  // Queues a touch before each of `n` frames; returns the frame numbers in which `probe` got one.
  std::vector<int> touchEachFrame(int n, const Probe& probe) {
    std::vector<int> got;
    for (int i = 0; i < n; ++i) {
      const int before = probe.touches;
      director.queueTouch(TouchPhase::Began, i + 1, {1, 1});
      frames(1);
      if (probe.touches > before) got.push_back(int(director.getFrameCount()));
    }
    return got;
  }

  CapturedTrace trace;
  Director director{{2, 2}};
  Probe oldProbe, newProbe;
};

TEST_F(DirectorTest, ScenesAreTracedWhenTheyStartRunning) {
  director.runWithScene(Scene::create("LoadingScreen", {2, 2}));
  director.replaceScene(Scene::create("HelloWorld", {2, 2}), 1);
  frames(10);
  director.replaceScene(Scene::create("Level_Screen", {2, 2}), 1);  // during a fade
  director.runWithScene(Scene::create("View1", {2, 2}));            // with one running: a cut
  EXPECT_EQ(trace.of("scene"), (std::vector<std::string>{"LoadingScreen", "HelloWorld", "Level_Screen", "View1"}));
  EXPECT_EQ(director.getRunningScene()->name(), "View1");
  frames(1);
  EXPECT_FALSE(director.isInTransition());
}

TEST_F(DirectorTest, AFadePausesTheOldSceneAtOnceAndRunsTheNewOneFromItsStart) {
  director.runWithScene(std::make_unique<ProbeScene>("Old", oldProbe));
  frames(3);
  const Probe before = oldProbe;
  director.replaceScene(std::make_unique<ProbeScene>("New", newProbe), 1);
  EXPECT_TRUE(director.isInTransition());
  EXPECT_EQ(director.getRunningScene()->name(), "New");

  // Touches reach no scene during the fade; the new scene gets them once it has ended.
  EXPECT_EQ(touchEachFrame(62, newProbe), (std::vector<int>{63, 64, 65}));
  EXPECT_EQ(oldProbe.touches, before.touches);
  EXPECT_EQ(oldProbe.timers, before.timers);
  EXPECT_EQ(oldProbe.actions, before.actions);
  EXPECT_EQ(newProbe.timers, 62);
  EXPECT_EQ(newProbe.actions, 62);
  EXPECT_FALSE(director.isInTransition());
  EXPECT_TRUE(oldProbe.destroyed);
}

TEST_F(DirectorTest, TheOldSceneIsDestroyedWhenTheFadeEnds) {
  director.runWithScene(std::make_unique<ProbeScene>("Old", oldProbe));
  director.replaceScene(std::make_unique<ProbeScene>("New", newProbe), 0.5f);
  frames(29);
  EXPECT_TRUE(director.isInTransition());
  EXPECT_FALSE(oldProbe.destroyed);
  frames(1);
  EXPECT_FALSE(director.isInTransition());
  frames(1);
  EXPECT_TRUE(oldProbe.destroyed);
}

TEST_F(DirectorTest, RenderShowsTheFade) {
  auto sceneOf = [](const char* name, Pixel colour) {
    auto s = Scene::create(name, {2, 2});
    s->addChild(Sprite::create(engtest::solidTexture(2, 2, colour)))->setPosition(1, 1);
    return s;
  };
  director.runWithScene(sceneOf("Red", engtest::kRed));
  director.replaceScene(sceneOf("Blue", engtest::kBlue), 1);
  struct Checkpoint {
    int frame;
    Pixel expected;  // every pixel of the 2 × 2 screen
  };
  const Checkpoint checkpoints[] = {
      {0, engtest::kRed},
      {15, packPixel(128, 0, 0, 255)},  // a quarter in: the old scene half dark
      {30, engtest::kBlack},            // half-way: all black
      {45, packPixel(0, 0, 128, 255)},  // the new scene half dark
      {60, engtest::kBlue},
  };
  int at = 0;
  for (const Checkpoint& c : checkpoints) {
    frames(c.frame - at);
    at = c.frame;
    Image screen(2, 2, packPixel(9, 9, 9, 9));
    director.render(screen);
    EXPECT_TRUE(engtest::samePixels(screen, Image(2, 2, c.expected), 1)) << "frame " << c.frame;
  }
}

TEST_F(DirectorTest, ReplacingTheSceneFromInsideItStopsItsRemainingWorkThatFrame) {
  struct Case {
    const char* name;
    std::function<void(Node& first, std::function<void()> replace)> arm;
    int ranBefore;  // work that came earlier in that frame (timers run before actions)
  };
  const Case cases[] = {
      {"from a timer", [](Node& n, auto replace) { n.scheduleOnce("go", [replace](float) { replace(); }, 0); }, 0},
      {"from an action", [](Node& n, auto replace) { n.runAction(callFunc([replace](Node*) { replace(); })); }, 2},
      {"from a sequence",
       [](Node& n, auto replace) { n.runAction(sequence(callFunc([replace](Node*) { replace(); }), hide())); }, 2},
      {"from a touch",
       [](Node& n, auto replace) {
         n.addTouchListener({[replace](const Touch&) { return replace(), false; }, {}, {}, {}, false});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ran = 0;
    auto count = [&ran](float) { ++ran; };
    bool replaced = false;
    director.runWithScene(Scene::create("Old", {2, 2}));
    frames(1);  // the cut is over
    Scene& old = *director.getRunningScene();
    Node* first = old.addChild(Node::create());
    c.arm(*first, [&] {
      replaced = true;
      director.replaceScene(Scene::create("New", {2, 2}), 1);
    });
    // More work behind the call-back: on the same node, on a later node, in a later phase.
    first->schedule("same node", count, 0);
    first->runAction(repeatForever(callFunc([&ran](Node*) { ++ran; })));
    Node* second = old.addChild(Node::create());
    second->schedule("later node", count, 0);
    second->runAction(sequence(delayTime(0), callFunc([&ran](Node*) { ++ran; })));
    old.runAction(sequence(delayTime(0.1), callFunc([&ran](Node*) { ++ran; })));  // pending, never to come

    director.queueTouch(TouchPhase::Began, 1, {1, 1});
    frames(1);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(ran, c.ranBefore);
    EXPECT_TRUE(first->isVisible());
    frames(70);
    EXPECT_EQ(ran, c.ranBefore);
    EXPECT_FALSE(director.isInTransition());
  }
}

}  // namespace

namespace {

// Input made while the game is in the background is dropped, not acted on after the return;
// so is a touch at a point that is not finite.
TEST_F(DirectorTest, InputInTheBackgroundOrAtANonFinitePointIsDropped) {
  director.runWithScene(std::make_unique<ProbeScene>("Probe", oldProbe));
  int keys = 0;
  director.getRunningScene()->addKeyListener({[&keys](KeyCode) { ++keys; }});
  frames(1);
  director.queueTouch(TouchPhase::Began, 1, {1, 1});  // queued just before going away
  director.stopAnimation();
  director.queueTouch(TouchPhase::Began, 2, {1, 1});
  director.queueKeyRelease(KeyCode::Back);
  frames(5);
  director.startAnimation();
  frames(5);
  EXPECT_EQ(oldProbe.touches, 0);
  EXPECT_EQ(keys, 0);

  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (Vec2 p : {Vec2(inf, 1), Vec2(1, -inf), Vec2(nan, nan)}) director.queueTouch(TouchPhase::Began, 3, p);
  frames(1);
  EXPECT_EQ(oldProbe.touches, 0);
  director.queueTouch(TouchPhase::Began, 4, {1, 1});
  frames(1);
  EXPECT_EQ(oldProbe.touches, 1);
}

}  // namespace
