/*
 * Turns the elapsed fraction of an action into a node's scale, position, angle, opacity or
 * visibility. start() records what the node has at that moment, and update(t) works from those
 * values rather than adding to the last frame's. The position actions also go through
 * StackedPosition, which lets several of them move one node together.
 */
#include "engine/actions/BasicActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void ScaleTo::start(Node* target) {
  IntervalAction::start(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}
void ScaleTo::update(float t) { target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t)); }

Vec2 StackedPosition::origin(const Node& node) {
  // Whatever moved the node since last_ shifts the origin: placed at (10,0) and found at (10,5),
  // it moves the origin by (0,5). Call this once before each place(); a second call would add the
  // same shift again.
  origin_ += node.getPosition() - last_;
  return origin_;
}

void StackedPosition::place(Node& node, Vec2 offset, bool atEnd, Vec2 end) {
  // The exact end counts only if no other mover shifted the origin; otherwise snapping to it would
  // wipe out their changes.
  last_ = atEnd && origin_ == start_ ? end : origin_ + offset;
  node.setPosition(last_);
}

void MoveTo::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getPosition();
  track_.start(start_);
}
// Only the very end snaps: an easing curve passes values past 1 on its way (the overshoot).
void MoveTo::update(float t) {
  track_.origin(*target_);
  track_.place(*target_, (end_ - start_) * t, t == 1, end_);
}

void MoveBy::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getPosition();
  track_.start(start_);
}
void MoveBy::update(float t) {
  track_.origin(*target_);
  track_.place(*target_, delta_ * t, t == 1, start_ + delta_);
}

void JumpTo::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getPosition();
  track_.start(start_);
}
void JumpTo::update(float t) {
  track_.origin(*target_);
  const float f = t == 1 ? 0 : std::fmod(t * float(jumps_), 1.0f);
  Vec2 offset = (end_ - start_) * t;
  // A parabola that is 0 at both ends of a jump and height_ in the middle: with 2 jumps, t = 0.25
  // gives f = 0.5 and a full height_.
  offset.y += height_ * 4 * f * (1 - f);
  track_.place(*target_, offset, t == 1, end_);
}

void RotateTo::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getRotation();
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
  // -340, then +20.
  delta_ = std::fmod(end_ - start_, 360.0f);
  if (delta_ > 180) delta_ -= 360;
  if (delta_ < -180) delta_ += 360;
}
// It ends on the angle asked for, not on start + delta (350 rather than -10 from 10).
void RotateTo::update(float t) { target_->setRotation(t == 1 ? end_ : lerp(start_, start_ + delta_, t)); }

void RotateBy::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getRotation();
}
void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

void FadeTo::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getOpacity();
}
void FadeTo::update(float t) { target_->setOpacity(int(std::lround(lerp(float(start_), float(end_), t)))); }

void Blink::start(Node* target) {
  IntervalAction::start(target);
  original_ = target->isVisible();
}
void Blink::update(float t) {
  if (t >= 1) return target_->setVisible(original_);
  const float slice = 1.0f / float(times_);
  // Each slice starts hidden and ends visible: with 2 blinks the node is hidden up to t = 0.25 and
  // shown until 0.5.
  target_->setVisible(std::fmod(t, slice) > slice / 2);
}
void Blink::stop() {
  // Restores only while running; after the end or an earlier stop, the visibility may have been
  // changed by others.
  if (!stopped_ && !done_ && target_) target_->setVisible(original_);
  IntervalAction::stop();
}

void Show::fire() { target_->setVisible(true); }
void Hide::fire() { target_->setVisible(false); }
void CallFunc::fire() {
  // Copy: the call-back may destroy this action along with its node.
  auto fn = fn_;
  if (fn) fn(target_);
}

}  // namespace eng
