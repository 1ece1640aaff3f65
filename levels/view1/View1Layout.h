#pragma once
// Level 1 design points shared by the scene builder and the tools.

#include "engine/base/Math.h"

namespace game::view1 {

// The dust spots' hidden hit areas, where the markers show while the duster is out ([0] unused).
inline constexpr eng::Vec2 kDustAreas[5] = {{}, {367, 649}, {812, 541}, {483, 75}, {714, 139}};

}  // namespace game::view1
