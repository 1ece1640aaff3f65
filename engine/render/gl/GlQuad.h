#pragma once
// Turns a draw into the four corners the GPU draws, with everything the shader needs to make
// the same pixels as the software rasterizer. An unrotated quad becomes exactly the pixels
// the rasterizer covers; any other is widened by a pixel and the shader keeps a pixel only
// when its centre maps into the source rect (the rasterizer's coverage rule). Samples are
// clamped to the centres of the source rect's texels. Private to the back end.

#include <cstdint>

#include "engine/render/Rasterizer.h"

namespace eng::gl {

struct QuadVertex {
  float x, y;                   // target pixels, y down
  float s, t;                   // source picture texels
  float left, top, right, bottom;     // the covered part of the source: [left, right) × [top, bottom)
  float minS, minT, maxS, maxT;       // where samples are clamped to: texel centres of the rect
  uint8_t r, g, b, a;           // the premultiplied draw colour, rounded as the rasterizer does
};

// The largest source picture the rasterizer samples; larger ones draw nothing.
constexpr int kMaxSourceSide = 16384;

// The corners of `draw` on a `targetWidth` × `targetHeight` target, and the scissor box:
// the draw's clip on the target. False when the rasterizer would draw nothing.
bool quadOf(const ImageDraw& draw, int targetWidth, int targetHeight, QuadVertex out[4],
            IntRect& scissor);

// The corners of a fill of `rect` (already within the target) with a 1 × 1 white picture.
void fillQuad(IntRect rect, Color4 color, QuadVertex out[4]);

// The rasterizer's clip rule: an empty clip is the whole target, else clip ∩ target.
IntRect clipOnTarget(IntRect clip, int targetWidth, int targetHeight);

// A straight-alpha colour as the rasterizer premultiplies and rounds it.
void premultiplied(Color4 color, uint8_t out[4]);

}  // namespace eng::gl
