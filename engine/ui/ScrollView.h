#pragma once
// A scrolling list: a window of its content size onto an inner container that holds the items.
// The window clips what it shows. A drag scrolls the container and cancels the press of any
// button under the finger; a tap goes through to the buttons. Anchor (0, 0); the top of the
// container shows first. Touches are not swallowed, so the layer behind still sees them.

#include <memory>

#include "engine/scene/Node.h"

namespace eng {

class ScrollView : public Node {
 public:
  enum class Direction { Vertical, Horizontal };

  ScrollView();
  static std::unique_ptr<ScrollView> create() { return std::make_unique<ScrollView>(); }

  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }
  void setScrollBarEnabled(bool on) { scrollBar_ = on; }
  bool isScrollBarEnabled() const { return scrollBar_; }
  // A list whose touch is off neither scrolls nor lets its buttons answer.
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }

  // The container's size in points; it keeps its top edge at the window's top.
  void setInnerContainerSize(Size size);
  Size getInnerContainerSize() const { return inner_->getContentSize(); }
  Node* getInnerContainer() const { return inner_; }
  // Adds an item to the inner container (positions are in the container's space).
  template <class T>
  T* addItem(std::unique_ptr<T> item, int z = 0, int tag = kNoTag) {
    return inner_->addChild(std::move(item), z, tag);
  }

  // Shows the top of the container, without animation.
  void jumpToTop();
  // How far the container is scrolled from its top position, in points (0 at the top).
  float getScrolledDistance() const;

  bool containsWorldPoint(Vec2 world) const;
  void visit(RenderContext& context, const Affine& parentToTarget) const override;
  void draw(RenderContext& context, const Affine& nodeToTarget) const override;

  // Distance in points a finger must travel before a press becomes a scroll.
  static constexpr float kScrollThreshold = 8;

 private:
  bool began(const Touch& touch);
  void moved(const Touch& touch);
  void finished();
  void scrollBy(float delta);
  void cancelPressesIn(Node& node);
  float minOffset() const;
  float offset() const;

  Node* inner_ = nullptr;
  Direction direction_ = Direction::Vertical;
  bool bounce_ = false;
  bool scrollBar_ = true;
  bool touchEnabled_ = true;
  bool tracking_ = false;
  bool scrolling_ = false;
  Vec2 lastLocal_;
  float travelled_ = 0;
};

}  // namespace eng
