/*
 * Builds actions out of other actions: one after another, side by side, endlessly repeated, or
 * with an eased time curve. A parent starts its children on its own target and passes stop() on to
 * them. In the first three, step() returns the time a child did not use, which flows on to the
 * next child, the next cycle or the caller. The easing wrapper instead keeps its own clock and
 * only calls update() on its child.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<std::unique_ptr<Action>> cloneAll(const std::vector<std::unique_ptr<Action>>& in) {
  std::vector<std::unique_ptr<Action>> out;
  out.reserve(in.size());
  for (const auto& a : in) out.push_back(a->clone());
  return out;
}
}  // namespace

// ---- Sequence ----

Sequence::Sequence(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {
  // Null entries are dropped here, so the loops below can dereference every child.
  std::erase(actions_, nullptr);
}

void Sequence::start(Node* target) {
  Action::start(target);
  index_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  if (index_ < actions_.size() && currentStarted_) actions_[index_]->stop();
  Action::stop();
}

double Sequence::duration() const {
  double d = 0;
  for (const auto& a : actions_) d += a->duration();
  return d;
}

std::unique_ptr<Action> Sequence::clone() const { return std::make_unique<Sequence>(cloneAll(actions_)); }

// One call may run through several children. If the current one needs 0.01 s of a 0.03 s step, the
// next is started and gets 0.02 s in the same frame. An empty sequence finishes at once and
// returns all of dt.
double Sequence::advance(double dt) {
  while (index_ < actions_.size()) {
    Action& current = *actions_[index_];
    if (!currentStarted_) {
      // Started only when reached, so a child reads the values its predecessors left on the node.
      current.start(target_);
      currentStarted_ = true;
    }
    const double left = current.step(dt);
    if (stopped_) return 0;  // a call-back stopped us (or destroyed our node)
    if (!current.isDone()) return 0;
    ++index_;
    currentStarted_ = false;
    dt = left;
  }
  done_ = true;
  return dt;
}

// ---- Spawn ----

Spawn::Spawn(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {
  std::erase(actions_, nullptr);
}

void Spawn::start(Node* target) {
  Action::start(target);
  for (auto& a : actions_) {
    a->start(target);
    if (stopped_) return;
  }
}

void Spawn::stop() {
  for (auto& a : actions_) a->stop();
  Action::stop();
}

double Spawn::duration() const {
  double d = 0;
  for (const auto& a : actions_) d = std::max(d, a->duration());
  return d;
}

std::unique_ptr<Action> Spawn::clone() const { return std::make_unique<Spawn>(cloneAll(actions_)); }

double Spawn::advance(double dt) {
  double left = dt;
  bool all = true;
  for (auto& a : actions_) {
    if (a->isDone()) continue;
    // The smallest remainder belongs to the child that ends last. Children finished in earlier
    // frames are skipped above, so they do not affect it.
    left = std::min(left, a->step(dt));
    if (stopped_) return 0;
    all = all && a->isDone();
  }
  if (!all) return 0;
  done_ = true;
  return left;
}

// ---- RepeatForever ----

void RepeatForever::start(Node* target) {
  Action::start(target);
  action_->start(target);
}

void RepeatForever::stop() {
  action_->stop();
  Action::stop();
}

std::unique_ptr<Action> RepeatForever::clone() const { return std::make_unique<RepeatForever>(action_->clone()); }

// Never sets done_. A 0.25 s cycle given 0.6 s runs twice and goes 0.1 s into the third round.
double RepeatForever::advance(double dt) {
  // A cycle of no length would spin for ever; such a cycle runs once per frame.
  const bool empty = action_->duration() <= kTimeEpsilon;
  while (true) {
    const double left = action_->step(dt);
    if (stopped_) return 0;
    if (!action_->isDone()) return 0;
    action_->start(target_);
    if (stopped_ || empty) return 0;
    dt = left;
  }
}

// ---- EaseBackOut ----

EaseBackOut::EaseBackOut(std::unique_ptr<IntervalAction> inner)
    : IntervalAction(inner->duration()), inner_(std::move(inner)) {}

void EaseBackOut::start(Node* target) {
  IntervalAction::start(target);
  inner_->start(target);
}

void EaseBackOut::stop() {
  inner_->stop();
  IntervalAction::stop();
}

// Runs from 0 to 1 but overshoots on the way: t = 0.6 gives about 1.10.
float EaseBackOut::curve(float t) {
  constexpr float k = 1.70158f;
  const float u = t - 1;
  return u * u * ((k + 1) * u + k) + 1;
}

// Passes exactly 1 at the end, because children such as MoveTo snap to their end point only when t
// == 1.
void EaseBackOut::update(float t) { inner_->update(t >= 1 ? 1.0f : curve(t)); }

std::unique_ptr<Action> EaseBackOut::clone() const {
  auto copy = inner_->clone();
  return std::make_unique<EaseBackOut>(std::unique_ptr<IntervalAction>(static_cast<IntervalAction*>(copy.release())));
}

// Only interval actions can be eased, as the curve needs update(); anything else, a Sequence
// included, comes back unchanged.
std::unique_ptr<Action> easeBackOut(std::unique_ptr<Action> inner) {
  if (auto* interval = dynamic_cast<IntervalAction*>(inner.get())) {
    inner.release();
    return std::make_unique<EaseBackOut>(std::unique_ptr<IntervalAction>(interval));
  }
  return inner;
}

}  // namespace eng
