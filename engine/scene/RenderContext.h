#pragma once
// What a node draws into: the target picture and the current clip (scroll views narrow it).
// A frame records its draws into a list that is drawn at the end; without one, each draw
// goes straight into the target.

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Rasterizer.h"

namespace eng {

struct RenderContext {
  Image& target;
  IntRect clip;  // target pixels; empty = the whole target
  DrawList* list = nullptr;

  void draw(const ImageDraw& d) {
    if (list) list->quad(d);
    else drawImage(target, d);
  }
  void fill(IntRect rect, Color4 color, BlendFunc blend = {}) {
    if (list) list->fill(rect, color, blend);
    else fillRect(target, rect, color, blend);
  }
};

// The transform from a y-up space of `height` points to y-down pixels of the same height.
inline Affine flipY(float height) { return {1, 0, 0, -1, 0, height}; }

}  // namespace eng
