#pragma once
// Actions change a node over time. Durations are in seconds of game time.
//
// An action is started on its node (reading its start values then) and advanced by the frame
// loop; advance() reports the part of the time step left over after the action finished, so
// that sequences and repeats carry it on without drift. stop() ends an action early: nothing
// it would still have done happens, call-backs included. Composite actions check after every
// child step whether they were stopped meanwhile, which is what makes call-backs that destroy
// their own node safe.

#include <memory>

namespace eng {

class Node;

// Two times closer than this count as equal; frame sums of 1/60 s are not exact.
constexpr double kTimeEpsilon = 1e-7;

class Action {
 public:
  virtual ~Action() = default;

  // Binds the action to `target` and reads its start values.
  virtual void start(Node* target);
  // Advances by `dt` seconds; returns the time left over once finished (0 while running).
  double step(double dt) { return stopped_ || done_ ? dt : advance(dt); }
  // Ends the action early; it does nothing more.
  virtual void stop() { stopped_ = true; }

  bool isDone() const { return done_; }
  bool isStopped() const { return stopped_; }
  Node* target() const { return target_; }
  virtual double duration() const = 0;
  // A fresh, unstarted copy (repeat and sequence build on it).
  virtual std::unique_ptr<Action> clone() const = 0;

 protected:
  virtual double advance(double dt) = 0;
  Node* target_ = nullptr;
  bool done_ = false;
  bool stopped_ = false;
};

// An action over a time span, defined by its state at each fraction t of the span.
class IntervalAction : public Action {
 public:
  explicit IntervalAction(double duration) : duration_(duration > 0 ? duration : 0) {}
  double duration() const override { return duration_; }
  void start(Node* target) override;
  // Sets the state at fraction `t` (0 start, 1 end; easing may pass values outside).
  virtual void update(float t) = 0;

 protected:
  double advance(double dt) override;
  double elapsed_ = 0;

 private:
  double duration_;
};

// An action that happens at once when reached.
class InstantAction : public Action {
 public:
  double duration() const override { return 0; }

 protected:
  virtual void fire() = 0;
  double advance(double dt) override;
};

}  // namespace eng
