#pragma once
// Private to the rasterizer: the per-row stages a draw is made of. A row of a draw is
// fetched (bilinear samples, or the source row itself), modulated by the draw colour, and
// blended into the target. Every stage is exact integer math, and the vector versions give
// bit-identical results to the scalar ones, so that any path through them agrees with any
// other wherever the samples agree.

#include <cstdint>

#include "engine/render/Image.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RasterizerPixel.h"

namespace eng::raster {

// Rows are processed in chunks of this many pixels through a stack buffer.
constexpr int kChunk = 256;

// The source texels a draw may read: [x0, x1) × [y0, y1) of a picture. Samples outside are
// clamped to the nearest edge texel, which keeps a sub-rect from bleeding its neighbours.
struct Texels {
  const Pixel* pixels = nullptr;
  int stride = 0;  // pixels per row
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Source coordinates in 16.16 fixed point, already shifted so that the integer part is the
// texel whose centre is at or left of (above) the sample point.
struct FixedPoint {
  int32_t s = 0, t = 0;
};

// Bilinear samples along a line through the source: sample i is at (s + i ds, t + i dt).
void fetchAffine(Pixel* out, int n, const Texels& tex, FixedPoint start, int32_t ds, int32_t dt);

// One column of an axis-aligned draw: the two texel columns a target column mixes and the
// weight of the right one (0–255).
struct ColumnTap {
  int32_t x0, x1;
  uint32_t fx;
};
// Bilinear samples of an axis-aligned draw: row pointers of the two texel rows and the
// weight of the lower one (0–255).
void fetchAxisAligned(Pixel* out, int n, const ColumnTap* taps, const Pixel* row0,
                      const Pixel* row1, uint32_t fy);

void modulate(Pixel* out, const Pixel* in, int n, const Modulation& m);

// dst = clamp(src × Fs + dst × Fd), rounded once per channel.
void blendSpan(Pixel* dst, const Pixel* src, int n, BlendFunc blend);

// modulate then blendSpan, fused where the blend allows; `buf` holds kChunk pixels.
void modulateBlendSpan(Pixel* dst, const Pixel* src, int n, const Modulation& m, BlendFunc blend,
                       Pixel* buf);

// The reference for any blend factors, one pixel at a time.
Pixel blendPixel(Pixel src, Pixel dst, BlendFunc blend);

}  // namespace eng::raster
