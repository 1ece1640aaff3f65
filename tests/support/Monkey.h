#pragma once
// A monkey: a random but valid stream of player input (taps, drags, the back key, going to
// the background and back, waits) from a fixed seed. Most touches land on something the
// running scene shows, a visible node smaller than the screen, since that is where buttons
// are; the rest anywhere on the screen.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/scene/Node.h"
#include "support/GameHarness.h"

namespace testing_support {

class Monkey {
 public:
  Monkey(GameHarness& game, uint64_t seed) : game_(game), random_(seed) {}

  // One event. Returns its kind, for the tally.
  enum class Kind { Tap, Drag, Back, Background, Wait, Count };
  Kind step() {
    const int roll = uniform(0, 99);
    eng::HeadlessDriver& d = game_.driver();
    if (roll < 55) {
      d.tap(target());
      return Kind::Tap;
    }
    if (roll < 75) {
      d.drag(target(), target(), uniform(1, 12));
      return Kind::Drag;
    }
    if (roll < 78) {
      d.keyBack();
      return Kind::Back;
    }
    if (roll < 80) {
      d.background();
      if (uniform(0, 1)) d.tap(target());  // dropped: the game is away
      d.wait(0.05 * uniform(0, 10));
      d.foreground();
      return Kind::Background;
    }
    d.wait(0.05 * uniform(1, 30));
    return Kind::Wait;
  }

 private:
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  eng::Vec2 target() {
    const eng::Size screen = game_.engine().director().getVisibleSize();
    std::vector<eng::Rect> boxes;
    if (eng::Node* scene = game_.engine().director().getRunningScene()) collect(*scene, screen, boxes);
    if (boxes.empty() || uniform(0, 9) < 2)
      return {float(uniform(0, int(screen.width))), float(uniform(0, int(screen.height)))};
    const eng::Rect& box = boxes[size_t(uniform(0, int(boxes.size()) - 1))];
    const float fx = float(uniform(10, 90)) / 100, fy = float(uniform(10, 90)) / 100;
    return {box.minX() + box.size.width * fx, box.minY() + box.size.height * fy};
  }

  static void collect(const eng::Node& node, eng::Size screen, std::vector<eng::Rect>& out) {
    if (!node.isVisible()) return;
    const eng::Size c = node.getContentSize();
    if (c.width > 0 && c.height > 0) {
      const eng::Rect world = node.nodeToWorldTransform().applyToRect({0, 0, c.width, c.height});
      const bool onScreen = world.intersectsRect({0, 0, screen.width, screen.height});
      if (onScreen && world.size.width * world.size.height < 0.4f * screen.width * screen.height) out.push_back(world);
    }
    for (const eng::Node* child : node.getChildren()) collect(*child, screen, out);
  }

  GameHarness& game_;
  std::mt19937_64 random_;
};

}  // namespace testing_support
