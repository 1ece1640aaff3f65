// The reference kernels: one pixel at a time, the formulas of RasterizerPixel.h.

#include <algorithm>

#include "engine/render/RasterizerKernels.h"
#include "engine/render/RasterizerPixel.h"
#include "engine/render/RasterizerSpans.h"

namespace eng::raster {
namespace scalar {
namespace {

void over(Pixel* dst, const Pixel* src, int n) {
  for (int i = 0; i < n; ++i) {
    const Pixel s = src[i];
    // Both shortcuts equal what overPixel would return. The second tests the whole pixel, not just
    // its alpha, because a premultiplied source with zero alpha can still add colour.
    if (s >> 24 == 255) dst[i] = s;
    else if (s != 0) dst[i] = overPixel(s, dst[i]);
  }
}

void add(Pixel* dst, const Pixel* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = addPixel(src[i], dst[i]);
}

void erase(Pixel* dst, const Pixel* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = erasePixel(src[i], dst[i]);
}

// Alpha is weighted by itself, like the colours: sa 128 on an empty target leaves alpha 64.
void srcAlpha(Pixel* dst, const Pixel* src, int n, bool additive) {
  for (int i = 0; i < n; ++i) dst[i] = srcAlphaPixel(src[i], dst[i], additive);
}

void modulate(Pixel* out, const Pixel* in, int n, const Modulation& m) {
  for (int i = 0; i < n; ++i) out[i] = modulatePixel(in[i], m);
}

void modulateOver(Pixel* dst, const Pixel* src, int n, const Modulation& m) {
  for (int i = 0; i < n; ++i) {
    // The shortcuts must test the modulated pixel: an opaque texel under m.a = 128 comes out with
    // alpha 128 and needs blending.
    const Pixel s = modulatePixel(src[i], m);
    if (s >> 24 == 255) dst[i] = s;
    else if (s != 0) dst[i] = overPixel(s, dst[i]);
  }
}

// Reads the texel to the right and the row below unclamped, so the caller must keep both indices
// short of the last column and row.
void fetchInterior(Pixel* out, int n, const Texels& tex, int32_t s, int32_t t, int32_t ds,
                   int32_t dt) {
  for (int i = 0; i < n; ++i, s = step(s, ds, 1), t = step(t, dt, 1)) {
    const Pixel* p = tex.pixels + ptrdiff_t(t >> 16) * tex.stride + (s >> 16);
    // The top eight fraction bits are the weight: s = 0x00028000 is column 2 with fx 128.
    const uint32_t fx = uint32_t(s >> 8) & 0xff, fy = uint32_t(t >> 8) & 0xff;
    out[i] = bilinear(p[0], p[1], p[tex.stride], p[tex.stride + 1], fx, fy);
  }
}

void fetchAxisAligned(Pixel* out, int n, const ColumnTap* taps, const Pixel* row0,
                      const Pixel* row1, uint32_t fy) {
  for (int i = 0; i < n; ++i) {
    const ColumnTap& c = taps[i];
    out[i] = bilinear(row0[c.x0], row0[c.x1], row1[c.x0], row1[c.x1], c.fx, fy);
  }
}

void overRect(Pixel* dst, ptrdiff_t dstStride, const Pixel* src, ptrdiff_t srcStride, int w, int h,
              const Modulation* m) {
  // Strides count pixels, not bytes; a null m means no modulation.
  for (int y = 0; y < h; ++y, dst += dstStride, src += srcStride)
    m ? modulateOver(dst, src, w, *m) : over(dst, src, w);
}

void copy(Pixel* dst, const Pixel* src, int n) { std::copy(src, src + n, dst); }

void fill(Pixel* dst, size_t n, Pixel p) { std::fill(dst, dst + n, p); }

}  // namespace
}  // namespace scalar

// Filled by position, so the order must follow the fields of Kernels. The last slot, a streaming
// fill in the SSE2 table, is the plain fill here.
const Kernels& scalarKernels() {
  static const Kernels k{"scalar", scalar::over, scalar::overRect,         scalar::add,           scalar::erase,           scalar::srcAlpha,
                         scalar::modulate, scalar::modulateOver, scalar::fetchInterior, scalar::fetchAxisAligned,
                         scalar::copy, scalar::fill, scalar::fill};
  return k;
}

}  // namespace eng::raster
