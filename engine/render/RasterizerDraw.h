#pragma once
// Private to the rasterizer: one draw resolved once (source, transform, clip, code path),
// then drawn any number of row bands. A band draws exactly the pixels the whole draw would
// give in those rows, so that bands drawn apart, in any order or on any thread, add up to
// the single-threaded frame bit for bit.

#include <memory>

#include "engine/render/Rasterizer.h"
#include "engine/render/RasterizerCache.h"
#include "engine/render/RasterizerSpans.h"

namespace eng::raster {

enum class DrawPath { Unscaled, AxisAligned, Affine };

struct PreparedDraw {
  DrawPath path = DrawPath::Affine;
  Texels tex;
  double srcX = 0, srcY = 0;  // the source rect's top-left corner in the picture
  double sw = 0, sh = 0;      // the quad's size in source pixels
  // Affine: the inverse transform, target pixel → source-rect-local (u, v), in double so
  // that every row decides coverage from the same numbers.
  double ia = 0, ib = 0, ic = 0, id = 0, itx = 0, ity = 0;
  // Axis-aligned: the translation as whole pixels and fraction, and the scale. Samples are
  // worked out from the column (row) counted from the whole pixel, so that a draw moved by
  // whole pixels samples the same, which is what lets a resampled copy stand in for it.
  int wholeX = 0, wholeY = 0;
  double phaseX = 0, phaseY = 0, scaleX = 1, scaleY = 1;
  // Unscaled: the target pixel of the source rect's top-left texel.
  int tx = 0, ty = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // target pixels to consider: box ∩ clip ∩ target
  Modulation mod;
  BlendFunc blend;
  bool opaqueCover = false;  // every pixel of the box is overwritten with an opaque one
  // The normal blend's kernel, chosen once per draw: with the colour (modulateOver) or
  // without (over); null for every other blend.
  void (*over)(Pixel* dst, const Pixel* src, int n) = nullptr;
  void (*modulateOver)(Pixel* dst, const Pixel* src, int n, const Modulation& m) = nullptr;
  // The same for a whole rectangle, where the draw is narrow enough for it.
  void (*overRect)(Pixel* dst, ptrdiff_t dstStride, const Pixel* src, ptrdiff_t srcStride, int w,
                   int h, const Modulation* m) = nullptr;
  std::shared_ptr<const ResampledCopy> copy;  // kept alive while the draw is pending
};

// Resolves the draw; false when it draws nothing. May make or use the picture's resampled
// copy (draw.cache), so it runs on one thread at a time per picture.
bool prepareDraw(const Image& target, const ImageDraw& draw, RasterPath path, PreparedDraw& g);

// Draws rows [rowLo, rowHi) of a prepared draw.
void drawRows(Image& target, const PreparedDraw& g, int rowLo, int rowHi);

IntRect clipToTarget(const Image& target, IntRect clip);
bool validImage(const Image& img);
Modulation modulationOf(Color4 c);
Pixel premultiplied(Color4 c);

// Rows [rowLo, rowHi) of a fill of `rect` (inside the target) with `pixel`.
void fillRows(Image& target, IntRect rect, Pixel pixel, BlendFunc blend, int rowLo, int rowHi);

// Columns k of an axis-aligned draw whose centres map into the source: [lo, hi).
void coveredRange(double scale, double phase, double extent, int& lo, int& hi);
// The source-local coordinate of column (row) k of an axis-aligned draw.
inline double axisCoordinate(int k, double phase, double scale) {
  return (double(k) + 0.5 - phase) / scale;
}
// The texel pair and weight for a sample at picture coordinate `p` (texel centres at k+½).
void tap(double p, int first, int last, int32_t& i0, int32_t& i1, uint32_t& f);

}  // namespace eng::raster
