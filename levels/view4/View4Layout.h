#pragma once
// Level 4 design points shared by the scene builder and the tools.

#include "engine/base/Math.h"

namespace game::view4 {

inline constexpr eng::Vec2 kOffScreen{1000000, 1000000};
inline constexpr eng::Vec2 kBowlHint{511, 304};  // where the pointing hints end: the bowl's rim
inline constexpr eng::Vec2 kTinArea{241, 241}, kPlateArea{305, 200};
inline constexpr eng::Vec2 kMixerWaiting{1200, 236}, kMixerOnTable{780, 236};
inline constexpr eng::Vec2 kTinWaiting{-200, 231}, kTinOnTable{231, 231};
inline constexpr eng::Vec2 kOvenWaiting{1300, 294}, kOvenCalled{805, 294};

}  // namespace game::view4
