#pragma once
// What a node draws into: the target picture and the current clip (scroll views narrow it).

#include "engine/render/Image.h"
#include "engine/render/Rasterizer.h"

namespace eng {

struct RenderContext {
  Image& target;
  IntRect clip;  // target pixels; empty = the whole target
};

// The transform from a y-up space of `height` points to y-down pixels of the same height.
inline Affine flipY(float height) { return {1, 0, 0, -1, 0, height}; }

}  // namespace eng
