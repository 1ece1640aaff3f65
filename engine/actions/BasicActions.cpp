#include "engine/actions/BasicActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
}  // namespace

void ScaleTo::start(Node* target) {
  IntervalAction::start(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}
void ScaleTo::update(float t) { target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t)); }

void MoveTo::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getPosition();
}
// Only the very end snaps: an easing curve passes values past 1 on its way (the overshoot).
void MoveTo::update(float t) { target_->setPosition(t == 1 ? end_ : lerp(start_, end_, t)); }

void MoveBy::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getPosition();
}
void MoveBy::update(float t) { target_->setPosition(start_ + delta_ * t); }

void JumpTo::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getPosition();
}
void JumpTo::update(float t) {
  if (t == 1) return target_->setPosition(end_);
  const float f = std::fmod(t * float(jumps_), 1.0f);
  Vec2 p = lerp(start_, end_, t);
  p.y += height_ * 4 * f * (1 - f);
  target_->setPosition(p);
}

void RotateTo::start(Node* target) {
  IntervalAction::start(target);
  start_ = target->getRotation();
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
  target_->setVisible(std::fmod(t, slice) > slice / 2);
}
void Blink::stop() {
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
