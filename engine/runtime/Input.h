#pragma once
// Touch and key listeners. Touch locations are in world points (origin bottom-left, y up).

#include <functional>

#include "engine/base/Math.h"

namespace eng {

struct Touch {
  int id = 0;
  Vec2 location;          // where the finger is now
  Vec2 previousLocation;  // where it was at the previous phase
  Vec2 startLocation;     // where it went down
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One-by-one listener. `began` answers whether the touch is taken; only a taken touch gets
// `moved`, `ended` or `cancelled`. A swallowing listener that takes a touch hides it from the
// listeners behind it.
struct TouchListener {
  std::function<bool(const Touch&)> began;
  std::function<void(const Touch&)> moved;
  std::function<void(const Touch&)> ended;
  std::function<void(const Touch&)> cancelled;
  bool swallow = true;
};

enum class KeyCode { Back, Other };

struct KeyListener {
  std::function<void(KeyCode)> released;
};

}  // namespace eng
