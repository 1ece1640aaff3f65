#include "desktop/FrameClock.h"

#include <algorithm>

namespace frontend {

int FrameClock::advance(double elapsedSeconds, double interval) {
  if (interval <= 0) return 0;
  owed_ += std::max(0.0, elapsedSeconds);
  int frames = 0;
  while (frames < maxFrames_ && owed_ >= interval - tolerance_) {
    owed_ -= interval;
    ++frames;
  }
  // After a stall the rest is dropped, so the next call does not burst again.
  if (frames == maxFrames_ && owed_ >= interval - tolerance_) owed_ = 0;
  return frames;
}

double FrameClock::untilNext(double interval) const { return std::max(0.0, interval - tolerance_ - owed_); }

}  // namespace frontend
