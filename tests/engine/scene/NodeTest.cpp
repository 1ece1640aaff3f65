/*
 * Checks the node tree without drawing anything: how position, anchor, scale and rotation combine
 * into boxes and world points, how children are ordered, and who owns them. Positive rotation is
 * clockwise and y points up, which the expected numbers depend on. Raw pointers returned by
 * addChild only observe; the parent holds the node until it is removed or detached.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;
using engtest::nearPoint;
using engtest::nearRect;

namespace {

// A node that says when it is destroyed.
struct Watched : Node {
  explicit Watched(bool* destroyed) : destroyed_(destroyed) {}
  // Writes through the pointer, so the flag must outlive the node.
  ~Watched() override { *destroyed_ = true; }
  bool* destroyed_;
};

// Reads the children in the order the parent keeps them, which the tests take as the draw order.
std::vector<int> tagsInDrawOrder(const Node& parent) {
  std::vector<int> tags;
  for (const Node* c : parent.getChildren()) tags.push_back(c->getTag());
  return tags;
}

TEST(Node, BoundingBoxIsTheContentRectThroughItsOwnTransform) {
  const float s = 10 * std::sqrt(2.0f);  // half the diagonal of a 20 × 20 square
  struct Case {
    const char* name;
    Size content;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;  // in the parent's space; the node is at (100, 50)
  };
  // In the plain quarter turn the x axis points down and the y axis right, so 40 × 20 at (100, 50)
  // spans x 100 to 120 and y 10 to 50. The turned and scaled case fixes the order: scaling first
  // gives 20 × 40, which turns into 40 × 20; turning first would give 10 × 80.
  const Case cases[] = {
      {"plain", {40, 20}, {0, 0}, 1, 1, 0, {100, 50, 40, 20}},
      {"centred", {40, 20}, {0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
      {"anchor top-right", {40, 20}, {1, 1}, 1, 1, 0, {60, 30, 40, 20}},
      {"scaled about the anchor", {40, 20}, {0.5f, 0.5f}, 2, 2, 0, {60, 30, 80, 40}},
      {"mirrored in x", {40, 20}, {0, 0}, -1, 1, 0, {60, 50, 40, 20}},
      {"mirrored and stretched in y", {40, 20}, {0, 0}, 1, -2, 0, {100, 10, 40, 40}},
      {"quarter turn clockwise", {40, 20}, {0, 0}, 1, 1, 90, {100, 10, 20, 40}},
      {"quarter turn about the centre", {40, 20}, {0.5f, 0.5f}, 1, 1, 90, {90, 30, 20, 40}},
      {"eighth turn", {20, 20}, {0.5f, 0.5f}, 1, 1, 45, {100 - s, 50 - s, 2 * s, 2 * s}},
      {"turned and scaled", {40, 20}, {0, 0}, 0.5f, 2, -90, {60, 50, 40, 20}},
      {"no content", {0, 0}, {0.5f, 0.5f}, 3, 3, 30, {100, 50, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = Node::create();
    // The parent gets an arbitrary transform because the box is expressed in the parent's space
    // and must not change with it.
    parent->setPosition(7, 9);
    parent->setScale(3);
    parent->setRotation(33);
    Node* n = parent->addChild(Node::create());
    n->setPosition(100, 50);
    n->setContentSize(c.content);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    EXPECT_TRUE(nearRect(n->getBoundingBox(), c.expected));
    n->setVisible(false);  // visible or not, and whatever the parent does
    EXPECT_TRUE(nearRect(n->getBoundingBox(), c.expected));
  }
}

TEST(Node, ChildrenArePlacedFromTheParentsLowerLeftCorner) {
  // A sprite centred at (100, 50), 40 × 20, turned a quarter clockwise: its content rect's
  // lower-left corner, now at (90, 70), is where the child's space starts; x points down.
  auto scene = Scene::create("S", {400, 300});
  Sprite* parent = scene->addChild(Sprite::create(engtest::solidTexture(40, 20, engtest::kRed)));
  // The anchor is the centre, so the corner is at (-20, -10) from it. A clockwise quarter turn
  // takes (x, y) to (y, -x), giving (-10, 20), and so (90, 70) in the world.
  parent->setPosition(100, 50);
  parent->setRotation(90);
  Node* child = parent->addChild(Node::create());
  child->setPosition(10, 0);  // 10 points along the parent's x axis, which now points down
  EXPECT_TRUE(nearPoint(child->convertToWorldSpace({0, 0}), {90, 60}));
  EXPECT_TRUE(nearPoint(parent->convertToNodeSpace({90, 60}), {10, 0}));
}

TEST(Node, ConvertingToNodeSpaceAndBackIsTheIdentity) {
  auto scene = Scene::create("S", {1024, 768});
  Node* a = scene->addChild(Node::create());
  a->setPosition(300, 200);
  a->setContentSize({100, 60});
  a->setAnchorPoint({0.5f, 0.5f});
  // Uneven and mirrored scales with odd angles on both levels make a wrong order of steps, or a
  // wrong inverse, visible.
  a->setScale(2, -0.5f);
  a->setRotation(30);
  Node* b = a->addChild(Sprite::create(engtest::solidTexture(30, 10, engtest::kRed)));
  b->setPosition(-20, 45);
  b->setScale(-1.5f, 1);
  b->setRotation(-250);

  // The child's anchor point, in its own space, lands where its position says in the parent.
  const Vec2 anchorLocal{15, 5};
  // The local point is half of the 30 × 10 picture, because the sprite is anchored at its centre.
  EXPECT_TRUE(nearPoint(b->convertToWorldSpace(anchorLocal), a->convertToWorldSpace(b->getPosition())));
  for (Vec2 world : {Vec2{0, 0}, Vec2{512, 384}, Vec2{-40, 900}, Vec2{1e4f, -3e3f}}) {
    // Coordinates here go up to 1e4 and pass through an inverse and back in floats, so a small
    // absolute error is allowed.
    EXPECT_TRUE(nearPoint(b->convertToWorldSpace(b->convertToNodeSpace(world)), world, 1e-2f));
    EXPECT_TRUE(nearPoint(a->convertToNodeSpace(b->convertToWorldSpace(b->convertToNodeSpace(world))),
                          a->convertToNodeSpace(world), 1e-2f));
  }
  // Moving an ancestor moves the world position of the child.
  const Vec2 before = b->convertToWorldSpace({0, 0});
  // The position is set in the space of the scene, so the world moves by exactly this much despite
  // the node's own scale and rotation.
  a->move({5, -7});
  EXPECT_TRUE(nearPoint(b->convertToWorldSpace({0, 0}), before + Vec2{5, -7}));
}

TEST(Node, DrawOrderIsZThenArrivalAndReorderingGivesANewArrival) {
  auto parent = Node::create();
  parent->addChild(Node::create(), 0, 1);
  parent->addChild(Node::create(), -1, 2);
  Node* three = parent->addChild(Node::create(), 0, 3);
  parent->addChild(Node::create(), 2, 4);
  parent->addChild(Node::create(), -1, 5);
  parent->addChild(Node::create(), 0, 6);
  // The z values sort first: 2 and 5 at -1, then 1, 3 and 6 at 0, then 4 at 2. Within one z the
  // order is that of adding.
  EXPECT_EQ(tagsInDrawOrder(*parent), (std::vector<int>{2, 5, 1, 3, 6, 4}));

  parent->reorderChild(three, 0);  // same z, new arrival: now last among z 0
  EXPECT_EQ(tagsInDrawOrder(*parent), (std::vector<int>{2, 5, 1, 6, 3, 4}));
  parent->reorderChild(three, -5);
  EXPECT_EQ(three->getLocalZOrder(), -5);
  EXPECT_EQ(tagsInDrawOrder(*parent), (std::vector<int>{3, 2, 5, 1, 6, 4}));
  // Tag 2 already has z -1, so only its arrival changes and it goes behind 5.
  parent->reorderChild(parent->getChildByTag(2), -1);
  EXPECT_EQ(tagsInDrawOrder(*parent), (std::vector<int>{3, 5, 2, 1, 6, 4}));
}

TEST(Node, ParentsOwnTheirChildren) {
  bool childGone = false, grandchildGone = false, keptGone = false;
  auto parent = Node::create();
  Node* child = parent->addChild(std::make_unique<Watched>(&childGone), 0, 7);
  child->addChild(std::make_unique<Watched>(&grandchildGone));
  Node* kept = parent->addChild(std::make_unique<Watched>(&keptGone));
  EXPECT_EQ(child->getParent(), parent.get());
  EXPECT_EQ(parent->getChildByTag(7), child);
  EXPECT_EQ(parent->getChildByTag(8), nullptr);

  // Destroys the child and, through it, the grandchild. The child pointer must not be used after
  // this.
  child->removeFromParent();
  EXPECT_TRUE(childGone);
  EXPECT_TRUE(grandchildGone);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  EXPECT_EQ(parent->getChildByTag(7), nullptr);

  // Unlike removal, detaching hands ownership to the caller, so the node lives on and the raw
  // pointer stays valid.
  std::unique_ptr<Node> taken = kept->detachFromParent();
  EXPECT_FALSE(keptGone);
  EXPECT_EQ(taken.get(), kept);
  EXPECT_EQ(kept->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(kept->detachFromParent(), nullptr);  // no parent: nothing to take

  auto other = Node::create();
  // Ownership moves on to the new parent; kept and readded are the same node, which dies when its
  // new parent drops its children.
  Node* readded = other->addChild(std::move(taken), 3);
  EXPECT_EQ(readded->getParent(), other.get());
  other->removeChild(parent.get());  // not its child: nothing happens
  EXPECT_EQ(other->getChildrenCount(), 1u);
  other->removeAllChildren();
  EXPECT_TRUE(keptGone);
  EXPECT_TRUE(other->getChildren().empty());
}

TEST(Node, OpacityIsClampedAndNotPassedOn) {
  auto parent = Node::create();
  Node* child = parent->addChild(Node::create());
  parent->setOpacity(300);
  EXPECT_EQ(parent->getOpacity(), 255);
  parent->setOpacity(-4);
  EXPECT_EQ(parent->getOpacity(), 0);
  // The parent ended at 0, yet the child still has its own full opacity.
  EXPECT_EQ(child->getOpacity(), 255);
}

}  // namespace
