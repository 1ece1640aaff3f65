#pragma once
// Actions made of actions: sequence, spawn, repeat-forever, and the ease-back-out curve.

#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

// Runs its actions one after another; instant ones fire the moment the sequence reaches them.
class Sequence : public Action {
 public:
  explicit Sequence(std::vector<std::unique_ptr<Action>> actions);
  void start(Node* target) override;
  void stop() override;
  double duration() const override;
  std::unique_ptr<Action> clone() const override;

 protected:
  double advance(double dt) override;

 private:
  std::vector<std::unique_ptr<Action>> actions_;
  size_t index_ = 0;
  bool currentStarted_ = false;
};

// Runs its actions together; done when the longest is.
class Spawn : public Action {
 public:
  explicit Spawn(std::vector<std::unique_ptr<Action>> actions);
  void start(Node* target) override;
  void stop() override;
  double duration() const override;
  std::unique_ptr<Action> clone() const override;

 protected:
  double advance(double dt) override;

 private:
  std::vector<std::unique_ptr<Action>> actions_;
};

// Restarts its action whenever it finishes, carrying leftover time into the next cycle.
class RepeatForever : public Action {
 public:
  explicit RepeatForever(std::unique_ptr<Action> action) : action_(std::move(action)) {}
  void start(Node* target) override;
  void stop() override;
  double duration() const override { return action_->duration(); }
  std::unique_ptr<Action> clone() const override;

 protected:
  double advance(double dt) override;

 private:
  std::unique_ptr<Action> action_;
};

// Eases an interval action with the back curve: overshoots by the usual 1.70158, then settles.
class EaseBackOut : public IntervalAction {
 public:
  explicit EaseBackOut(std::unique_ptr<IntervalAction> inner);
  void start(Node* target) override;
  void stop() override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override;
  static float curve(float t);

 private:
  std::unique_ptr<IntervalAction> inner_;
};

template <class... A>
std::unique_ptr<Action> sequence(std::unique_ptr<A>... actions) {
  std::vector<std::unique_ptr<Action>> list;
  (list.push_back(std::move(actions)), ...);
  return std::make_unique<Sequence>(std::move(list));
}
template <class... A>
std::unique_ptr<Action> spawn(std::unique_ptr<A>... actions) {
  std::vector<std::unique_ptr<Action>> list;
  (list.push_back(std::move(actions)), ...);
  return std::make_unique<Spawn>(std::move(list));
}
inline std::unique_ptr<Action> repeatForever(std::unique_ptr<Action> a) {
  return std::make_unique<RepeatForever>(std::move(a));
}
// `inner` must be an interval action (a scale, move, rotate, fade…); anything else is returned
// unchanged.
std::unique_ptr<Action> easeBackOut(std::unique_ptr<Action> inner);

}  // namespace eng
