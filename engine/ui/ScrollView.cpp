/*
 * Scrolls an inner container behind a clipped window by dragging. A touch is only tracked at
 * first; once it has travelled kScrollThreshold along the scroll axis it becomes a scroll, and
 * presses on buttons inside the container are cancelled. Each scroll step is clamped to a range, a
 * release with bounce_ on pulls the container back to its ends, and visit narrows the clip for the
 * subtree.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/BasicActions.h"
#include "engine/scene/RenderContext.h"
#include "engine/ui/Button.h"

namespace eng {

ScrollView::ScrollView() {
  inner_ = addChild(Node::create());
  TouchListener listener;
  listener.swallow = false;
  listener.began = [this](const Touch& t) { return began(t); };
  listener.moved = [this](const Touch& t) { moved(t); };
  listener.ended = [this](const Touch&) { finished(); };
  listener.cancelled = [this](const Touch&) { finished(); };
  addTouchListener(std::move(listener));
}

void ScrollView::setTouchEnabled(bool on) {
  touchEnabled_ = on;
  if (!on) {
    // With tracking_ cleared, the rest of the touch in progress is ignored. Held buttons must be
    // cancelled as well, or they would still report Ended on release.
    tracking_ = scrolling_ = false;
    cancelPressesIn(*inner_);
  }
}

void ScrollView::setInnerContainerSize(Size size) {
  inner_->setContentSize(size);
  jumpToTop();
}

// The container's offset along the scroll axis: vertical lists move their container in y,
// from the top position (its top edge on the window's top) upwards.
float ScrollView::minOffset() const {
  // A window 200 high over a container 800 high gives -600 for the top position; scrolling towards
  // the end raises the offset to 0.
  return direction_ == Direction::Vertical ? getContentSize().height - inner_->getContentSize().height : 0;
}

float ScrollView::offset() const {
  return direction_ == Direction::Vertical ? inner_->getPosition().y : inner_->getPosition().x;
}

void ScrollView::jumpToTop() {
  inner_->stopAllActions();
  if (direction_ == Direction::Vertical) inner_->setPosition(inner_->getPosition().x, minOffset());
  else inner_->setPosition(0, inner_->getPosition().y);
}

float ScrollView::getScrolledDistance() const { return offset() - minOffset(); }

bool ScrollView::containsWorldPoint(Vec2 world) const {
  const Size s = getContentSize();
  return Rect{0, 0, s.width, s.height}.containsPoint(convertToNodeSpace(world));
}

bool ScrollView::began(const Touch& touch) {
  if (!touchEnabled_ || !containsWorldPoint(touch.location)) return false;
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  tracking_ = true;
  scrolling_ = false;
  travelled_ = 0;
  lastLocal_ = convertToNodeSpace(touch.location);
  // Stops a spring-back still running, which would otherwise keep moving the list under the
  // finger.
  inner_->stopAllActions();
  return true;
}

void ScrollView::moved(const Touch& touch) {
  if (!tracking_) return;
  const Vec2 local = convertToNodeSpace(touch.location);
  const Vec2 delta = local - lastLocal_;
  // Updated below the threshold too, so those small moves are dropped and scrolling starts with
  // the crossing move alone, not with a jump.
  lastLocal_ = local;
  const float along = direction_ == Direction::Vertical ? delta.y : delta.x;
  // Sums distance, not displacement: 3 up and 3 down count as 6.
  travelled_ += std::fabs(along);
  if (!scrolling_ && travelled_ < kScrollThreshold) return;
  if (!scrolling_) {
    scrolling_ = true;
    cancelPressesIn(*inner_);  // the finger now scrolls the list, it no longer presses a button
  }
  scrollBy(along);
}

void ScrollView::scrollBy(float delta) {
  // With a window of 200, a container of 800 gives the range -600 to 0, which a bounce slack of 40
  // widens to -640 to 40. A container of 50 gives lo = hi = 150, so a short list rests at its top.
  const float lo = minOffset(), hi = std::max(lo, 0.0f);
  float next = offset() + delta;
  // Without bounce the list stops at its ends; with it the list may be pulled a little past them.
  const float slack = bounce_ ? getContentSize().height * 0.2f : 0;
  next = std::clamp(next, lo - slack, hi + slack);
  if (direction_ == Direction::Vertical) inner_->setPosition(inner_->getPosition().x, next);
  else inner_->setPosition(next, inner_->getPosition().y);
}

void ScrollView::finished() {
  tracking_ = scrolling_ = false;
  if (!bounce_) return;
  const float lo = minOffset(), hi = std::max(lo, 0.0f);
  const float back = std::clamp(offset(), lo, hi);
  // Clamping returns an in-range value unchanged, so the exact comparison is enough to skip a
  // pointless action.
  if (back == offset()) return;
  const Vec2 p = inner_->getPosition();
  inner_->runAction(moveTo(0.2, direction_ == Direction::Vertical ? Vec2{p.x, back} : Vec2{back, p.y}));
}

void ScrollView::cancelPressesIn(Node& node) {
  for (Node* child : node.getChildren()) {
    if (auto* button = dynamic_cast<Button*>(child)) button->cancelPress();
    cancelPressesIn(*child);
  }
}

void ScrollView::visit(RenderContext& context, const Affine& parentToTarget) const {
  if (!isVisible()) return;
  const Size s = getContentSize();
  const Rect window = (parentToTarget * nodeToParentTransform()).applyToRect({0, 0, s.width, s.height});
  // Low edges round down and high edges up, so partly covered pixels stay inside: 10.4 to 20.2
  // becomes 10 to 21, a width of 11.
  IntRect clip{int(std::floor(window.minX())), int(std::floor(window.minY())),
               int(std::ceil(window.maxX())) - int(std::floor(window.minX())),
               int(std::ceil(window.maxY())) - int(std::floor(window.minY()))};
  if (!context.clip.empty()) {  // intersect with the clip already in force
    const int x0 = std::max(clip.x, context.clip.x), y0 = std::max(clip.y, context.clip.y);
    const int x1 = std::min(clip.x + clip.w, context.clip.x + context.clip.w);
    const int y1 = std::min(clip.y + clip.h, context.clip.y + context.clip.h);
    clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  // RenderContext takes an empty clip to mean the whole target, so a window with no overlap must
  // stop here or its content would be drawn unclipped.
  if (clip.empty()) return;
  RenderContext inner{context.target, clip, context.list};
  Node::visit(inner, parentToTarget);
}

void ScrollView::draw(RenderContext& context, const Affine& nodeToTarget) const {
  if (!scrollBar_ || direction_ != Direction::Vertical) return;
  const float total = inner_->getContentSize().height, view = getContentSize().height;
  if (total <= view) return;
  // A thin bar at the right edge whose length and place show the visible share of the list.
  const float share = view / total, from = (getScrolledDistance() / (total - view)) * (1 - share);
  // With view 200 and total 800, share is 0.25 and the bar is 50 high. At the top from is 0 and
  // the bar starts at y 150; at the end from is 0.75 and it starts at 0.
  const Rect bar{getContentSize().width - 4, view * (1 - share - from), 3, view * share};
  const Rect onTarget = nodeToTarget.applyToRect(bar);
  context.fill({int(onTarget.minX()), int(onTarget.minY()), int(onTarget.size.width) + 1, int(onTarget.size.height)},
           {0, 0, 0, 0.4f});
}

}  // namespace eng
