#include "engine/actions/Action.h"

namespace eng {

void Action::start(Node* target) {
  target_ = target;
  done_ = false;
  stopped_ = false;
}

void IntervalAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
}

double IntervalAction::advance(double dt) {
  elapsed_ += dt;
  if (elapsed_ >= duration_ - kTimeEpsilon) {
    update(1.0f);
    done_ = true;
    return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0;
  }
  update(float(elapsed_ / duration_));
  return 0;
}

double InstantAction::advance(double dt) {
  done_ = true;  // before firing: the call-back may restart or stop this very action
  fire();
  return dt;
}

}  // namespace eng
