// Buttons inside a scroll view, under a layer that sees every touch.

#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace eng;

namespace {

// A 130 x 370 window at (100, 100) onto a 130 x 900 list of nine 100-point cells, as the
// wardrobe lists are built.
struct ListFixture {
  // The button and layer callbacks keep a pointer to this fixture, so it must stay where it was
  // built.
  Director director{{1024, 768}};
  Scene* scene = nullptr;
  ScrollView* list = nullptr;
  Button* buttons[9] = {};
  std::vector<std::string> events;
  int layerBegan = 0;

  ListFixture() {
    auto s = Scene::create("Test", {1024, 768});
    // Taken before ownership moves to the director at the end of the constructor; the scene itself
    // stays at the same address.
    scene = s.get();
    auto& layer = *scene->addChild(std::make_unique<Layer>(Size{1024, 768}));
    TouchListener seeAll;
    // Counts the touch, then returns true through the comma operator.
    seeAll.began = [this](const Touch&) { return ++layerBegan, true; };
    layer.addTouchListener(seeAll);
    auto picture = std::make_shared<Texture>(Texture{"cell", Image(120, 90, packPixel(255, 0, 0, 255))});
    list = layer.addChild(ScrollView::create());
    list->setContentSize({130, 370});
    list->setPosition(100, 100);
    list->setInnerContainerSize({130, 900});
    list->setScrollBarEnabled(false);
    for (int i = 0; i < 9; ++i) {
      buttons[i] = list->addItem(std::make_unique<Button>(picture, nullptr, nullptr));
      // Row 0 is at the top: centres run from y = 850 down to 50 in the 900-point list.
      buttons[i]->setPosition(65, 850 - 100 * i);
      buttons[i]->addTouchEventListener([this, i](Button*, Button::TouchEvent type) {
        // Indexed by the enum's value, so the names must stay in the order of Button::TouchEvent.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        events.push_back(std::to_string(i) + " " + names[int(type)]);
      });
    }
    director.runWithScene(std::move(s));
  }
  void touch(TouchPhase phase, Vec2 p) {
    // A queued touch is delivered by the tick that follows, so each call is one touch event in a
    // frame of its own. The fixed id 1 makes successive calls parts of one gesture.
    director.queueTouch(phase, 1, p);
    director.tick(1.0 / 60);
  }
  // The screen point of button i's centre while the list is at its top.
  Vec2 centreOf(int i) const { return buttons[i]->convertToWorldSpace({60, 45}); }
};

}  // namespace

TEST(ScrollView, ShowsTheTopOfItsListFirst) {
  ListFixture f;
  // The container hangs 530 below the window's lower edge, which brings its top level with the
  // window's top.
  EXPECT_EQ(f.list->getInnerContainer()->getPosition(), (Vec2{0, 370 - 900}));
  // x is 100 + 65; y is the window's top at 470 less half a cell, so 420.
  EXPECT_EQ(f.centreOf(0), (Vec2{165, 100 + 370 - 50}));
}

TEST(Button, TapReportsBeganThenEndedAndTheLayerSeesTheTouchToo) {
  ListFixture f;
  const Vec2 p = f.centreOf(1);
  f.touch(TouchPhase::Began, p);
  f.touch(TouchPhase::Ended, p);
  EXPECT_EQ(f.events, (std::vector<std::string>{"1 began", "1 ended"}));
  EXPECT_EQ(f.layerBegan, 1);
}

TEST(Button, DragThatScrollsCancelsThePressAndScrollsTheList) {
  ListFixture f;
  // Taken once, before the drag, because the button's centre moves with the list.
  const Vec2 p = f.centreOf(1);
  f.touch(TouchPhase::Began, p);
  for (int i = 1; i <= 5; ++i) f.touch(TouchPhase::Moved, p + Vec2{0, 20.0f * i});
  f.touch(TouchPhase::Ended, p + Vec2{0, 100});
  // One move reaches the button before the list takes over. After the cancel, neither the later
  // moves nor the release are reported to it.
  EXPECT_EQ(f.events, (std::vector<std::string>{"1 began", "1 moved", "1 cancelled"}));
  EXPECT_NEAR(f.list->getScrolledDistance(), 100, 0.01) << "the list follows the finger once it scrolls";
}

TEST(Button, ReleaseOutsideCancels) {
  ListFixture f;
  f.touch(TouchPhase::Began, f.centreOf(2));
  f.touch(TouchPhase::Ended, {900, 700});
  EXPECT_EQ(f.events, (std::vector<std::string>{"2 began", "2 cancelled"}));
}

TEST(ScrollView, DisabledListIgnoresTouchesAndHiddenRowsDoNotAnswer) {
  ListFixture f;
  f.list->setTouchEnabled(false);
  f.touch(TouchPhase::Began, f.centreOf(0));
  f.touch(TouchPhase::Ended, f.centreOf(0));
  f.list->setTouchEnabled(true);
  // Its centre is at y = 420 - 500 = -80, far under the window's lower edge at 100.
  const Vec2 belowWindow = f.centreOf(5);  // row 5 lies below the window until scrolled
  f.touch(TouchPhase::Began, belowWindow);
  f.touch(TouchPhase::Ended, belowWindow);
  EXPECT_TRUE(f.events.empty());
  // One for each Began: the layer is told even when neither the list nor a button responds.
  EXPECT_EQ(f.layerBegan, 2);
}

TEST(ScrollView, StopsAtItsEndsWithoutBounceAndJumpsToTop) {
  ListFixture f;
  const Vec2 p = f.centreOf(1);
  f.touch(TouchPhase::Began, p);
  f.touch(TouchPhase::Moved, p + Vec2{0, 2000});
  f.touch(TouchPhase::Ended, p + Vec2{0, 2000});
  // The drag of 2000 is cut to the 530 points by which the list is longer than its window.
  EXPECT_EQ(f.list->getScrolledDistance(), 900 - 370);
  f.list->jumpToTop();
  // No tick comes in between, so the jump takes effect at once.
  EXPECT_EQ(f.list->getScrolledDistance(), 0);
}
