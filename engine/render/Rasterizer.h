#pragma once
// The software rasterizer: affine-transformed textured quads with bilinear sampling,
// per-draw colour and opacity, GL-style blend factors, and clipping, into a premultiplied
// RGBA target. Target coordinates are pixels with the origin at the top-left, y down.

#include "engine/base/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RasterizerCache.h"

namespace eng {

enum class BlendFactor {
  Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha,
  DstAlpha, OneMinusDstAlpha, DstColor, OneMinusDstColor, SrcAlphaSaturate
};

// result = source × src + destination × dst, on premultiplied colours.
struct BlendFunc {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
  bool operator==(const BlendFunc&) const = default;

  static constexpr BlendFunc normal() { return {}; }
  // From GL enum numbers as particle and skeleton files give them (0, 1, 768…776).
  // Unknown numbers map to the normal blend (both factors). The factors are taken as they
  // are: on premultiplied pictures SrcAlpha weighs the alpha in twice.
  static BlendFunc fromGl(int src, int dst);
};

// A straight-alpha colour multiplier, each channel 0–1.
struct Color4 {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color4&) const = default;
};

// A rectangle in pixels; for sources, in the source picture (origin top-left).
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

struct ImageDraw {
  const Image* source = nullptr;
  PixelRect sourceRect;     // the part of the source to draw; empty = the whole picture
  Affine toTarget;          // maps (u, v) in [0, w] × [0, h] of the source rect to target pixels
  Color4 color;             // multiplies every texel; color.a carries the node's opacity
  BlendFunc blend;
  IntRect clip;             // target pixels; empty = the whole target
  // What may be kept about the source between frames (its texture's); null = nothing.
  PictureCache* cache = nullptr;
};

// Draws one quad (DrawList.h draws a whole frame of them). Samples bilinearly, clamped to the source rect, so that a sub-rect never
// bleeds its neighbours. Exact fast paths for unscaled axis-aligned draws give the same
// pixels as the general path. A pixel is drawn when its centre maps into [0, w) × [0, h)
// of the source rect, so quads sharing an edge neither overlap nor leave a gap; edges are
// not anti-aliased. A missing or empty source, a singular or non-finite transform, or a
// source larger than 16384 pixels on a side draws nothing.
void drawImage(Image& target, const ImageDraw& draw);

// Which code path a draw may take. Auto picks the fastest exact one (unscaled copy,
// axis-aligned scaling, general affine); General forces the general affine path, so that
// tests and benchmarks can hold the fast paths against it.
enum class RasterPath { Auto, General };
void drawImage(Image& target, const ImageDraw& draw, RasterPath path);

// Fills a rectangle of the target with a straight-alpha colour through `blend`; the part
// outside the target is ignored, an empty rectangle fills nothing.
void fillRect(Image& target, IntRect rect, Color4 color, BlendFunc blend = {});

// Sets every pixel to the colour (premultiplied on the way in).
void clearImage(Image& target, Color4 color);

}  // namespace eng
