#pragma once
// The button feedbacks every screen uses, each defined once. `rx`, `ry` are the design ratios
// the button's rest scale is made of.

#include <memory>

#include "engine/actions/Action.h"

namespace game {

// A quick squeeze to 0.9 and back: 0.1 s down, 0.2 s up.
std::unique_ptr<eng::Action> pressBounce(float rx, float ry);

// The more-games wobble: a rest (1 s for the more-games buttons), then seven 0.1 s squeezes;
// 1.7 s a cycle with the usual rest, for ever.
std::unique_ptr<eng::Action> wobble(float rx, float ry, double rest = 1.0);

// A pulse to `factor` times the rest scale and back (`grow` and `shrink` seconds), then `rest`
// seconds of stillness; for ever.
std::unique_ptr<eng::Action> pulse(float rx, float ry, float factor, double grow, double shrink, double rest = 0);

}  // namespace game
