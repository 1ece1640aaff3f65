#pragma once
// The plain node actions: scale, move, jump, rotate, fade, blink, show, hide, delay, call-back.
// Each reads its start values when it starts. Lower-case factories below build them.

#include <functional>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace eng {

// Position actions that run together on one node add up (a jump and a sideways move make a
// hop that wobbles): each applies its own change on top of whatever else moved the node since
// its previous step. Alone, an action lands exactly on its end point.
class StackedPosition {
 public:
  void start(Vec2 p) { origin_ = start_ = last_ = p; }
  // The action's own start point, carried along by the other movers' changes.
  Vec2 origin(const Node& node);
  // Sets `offset` from the origin; at the end without other movers, exactly `end`.
  void place(Node& node, Vec2 offset, bool atEnd, Vec2 end);

 private:
  Vec2 origin_, start_, last_;
};

class ScaleTo : public IntervalAction {
 public:
  ScaleTo(double d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}
  void start(Node* target) override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<ScaleTo>(*this); }

 private:
  float startX_ = 1, startY_ = 1, endX_, endY_;
};

class MoveTo : public IntervalAction {
 public:
  MoveTo(double d, Vec2 to) : IntervalAction(d), end_(to) {}
  void start(Node* target) override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<MoveTo>(duration(), end_); }

 private:
  Vec2 start_, end_;
  StackedPosition track_;
};

class MoveBy : public IntervalAction {
 public:
  MoveBy(double d, Vec2 delta) : IntervalAction(d), delta_(delta) {}
  void start(Node* target) override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<MoveBy>(duration(), delta_); }

 private:
  Vec2 start_, delta_;
  StackedPosition track_;
};

// The straight path to `to` plus height × 4 f (1 − f) per jump, f the fraction of the jump.
class JumpTo : public IntervalAction {
 public:
  JumpTo(double d, Vec2 to, float height, int jumps)
      : IntervalAction(d), end_(to), height_(height), jumps_(jumps > 0 ? jumps : 1) {}
  void start(Node* target) override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<JumpTo>(duration(), end_, height_, jumps_); }

 private:
  Vec2 start_, end_;
  float height_;
  int jumps_;
  StackedPosition track_;
};

// Turns to an absolute angle the short way round (at most 180 degrees).
class RotateTo : public IntervalAction {
 public:
  RotateTo(double d, float degrees) : IntervalAction(d), end_(degrees) {}
  void start(Node* target) override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<RotateTo>(*this); }

 private:
  float start_ = 0, end_, delta_ = 0;
};

class RotateBy : public IntervalAction {
 public:
  RotateBy(double d, float degrees) : IntervalAction(d), delta_(degrees) {}
  void start(Node* target) override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<RotateBy>(*this); }

 private:
  float start_ = 0, delta_;
};

class FadeTo : public IntervalAction {
 public:
  FadeTo(double d, int opacity) : IntervalAction(d), end_(opacity) {}
  void start(Node* target) override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<FadeTo>(*this); }

 private:
  int start_ = 255, end_;
};

// Toggles visibility `times` times over its span; restores the visibility it found when it ends
// or is stopped.
class Blink : public IntervalAction {
 public:
  Blink(double d, int times) : IntervalAction(d), times_(times > 0 ? times : 1) {}
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<Blink>(*this); }

 private:
  int times_;
  bool original_ = true;
};

class DelayTime : public IntervalAction {
 public:
  explicit DelayTime(double d) : IntervalAction(d) {}
  void update(float) override {}
  std::unique_ptr<Action> clone() const override { return std::make_unique<DelayTime>(*this); }
};

class Show : public InstantAction {
 public:
  std::unique_ptr<Action> clone() const override { return std::make_unique<Show>(); }
 protected:
  void fire() override;
};

class Hide : public InstantAction {
 public:
  std::unique_ptr<Action> clone() const override { return std::make_unique<Hide>(); }
 protected:
  void fire() override;
};

// Calls `fn` with the node running the action. The call-back may stop, remove or replace
// anything, including this node.
class CallFunc : public InstantAction {
 public:
  explicit CallFunc(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  std::unique_ptr<Action> clone() const override { return std::make_unique<CallFunc>(fn_); }
 protected:
  void fire() override;
 private:
  std::function<void(Node*)> fn_;
};

using ActionPtr = std::unique_ptr<Action>;

inline ActionPtr scaleTo(double d, float s) { return std::make_unique<ScaleTo>(d, s, s); }
inline ActionPtr scaleTo(double d, float sx, float sy) { return std::make_unique<ScaleTo>(d, sx, sy); }
inline ActionPtr moveTo(double d, Vec2 p) { return std::make_unique<MoveTo>(d, p); }
inline ActionPtr moveBy(double d, Vec2 p) { return std::make_unique<MoveBy>(d, p); }
inline ActionPtr jumpTo(double d, Vec2 p, float height, int jumps) {
  return std::make_unique<JumpTo>(d, p, height, jumps);
}
inline ActionPtr rotateTo(double d, float deg) { return std::make_unique<RotateTo>(d, deg); }
inline ActionPtr rotateBy(double d, float deg) { return std::make_unique<RotateBy>(d, deg); }
inline ActionPtr fadeTo(double d, int opacity) { return std::make_unique<FadeTo>(d, opacity); }
inline ActionPtr fadeIn(double d) { return fadeTo(d, 255); }
inline ActionPtr fadeOut(double d) { return fadeTo(d, 0); }
inline ActionPtr blink(double d, int times) { return std::make_unique<Blink>(d, times); }
inline ActionPtr delayTime(double d) { return std::make_unique<DelayTime>(d); }
inline ActionPtr show() { return std::make_unique<Show>(); }
inline ActionPtr hide() { return std::make_unique<Hide>(); }
inline ActionPtr callFunc(std::function<void(Node*)> fn) { return std::make_unique<CallFunc>(std::move(fn)); }

}  // namespace eng
