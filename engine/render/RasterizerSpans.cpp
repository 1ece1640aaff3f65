/*
 * Blends and samples runs of pixels, handing the bulk of the work to the current kernel table.
 * That table is one process-wide atomic pointer, set to the best available set on first use and
 * changed through useKernels. Blending sends five common factor pairs to kernels and leaves the
 * rest to a general per-pixel formula. Affine sampling splits its run into clamped ends and a
 * middle that needs no clamping.
 */
#include "engine/render/RasterizerSpans.h"

#include <algorithm>
#include <atomic>

#include "engine/render/RasterizerKernels.h"

namespace eng::raster {
namespace {

// Returns a weight for one channel, with 255 standing for one. The alpha flag matters only to
// SrcAlphaSaturate, which limits colour to the room left in the target: sa 200 with da 100 gives
// min(200, 155) = 155.
uint32_t factor(BlendFactor f, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da, bool alpha) {
  switch (f) {
    case BlendFactor::Zero: return 0;
    case BlendFactor::One: return 255;
    case BlendFactor::SrcColor: return sc;
    case BlendFactor::OneMinusSrcColor: return 255 - sc;
    case BlendFactor::SrcAlpha: return sa;
    case BlendFactor::OneMinusSrcAlpha: return 255 - sa;
    case BlendFactor::DstAlpha: return da;
    case BlendFactor::OneMinusDstAlpha: return 255 - da;
    case BlendFactor::DstColor: return dc;
    case BlendFactor::OneMinusDstColor: return 255 - dc;
    case BlendFactor::SrcAlphaSaturate: return alpha ? 255 : std::min(sa, 255 - da);
  }
  return 0;
}

// A null table means that set is unavailable; the scalar one always exists, so the result is never
// null.
const Kernels* best() {
  if (const Kernels* k = avx2Kernels()) return k;
  if (const Kernels* k = sse2Kernels()) return k;
  return &scalarKernels();
}

std::atomic<const Kernels*>& current() {
  static std::atomic<const Kernels*> k{best()};
  return k;
}

}  // namespace

const Kernels& kernels() { return *current().load(std::memory_order_relaxed); }

bool useKernels(KernelSet set) {
  const Kernels* k = set == KernelSet::Scalar ? &scalarKernels()
                     : set == KernelSet::Sse2 ? sse2Kernels()
                     : set == KernelSet::Avx2 ? avx2Kernels()
                                              : best();
  // On failure the current table stays in place.
  if (!k) return false;
  current().store(k);
  return true;
}

Pixel blendPixel(Pixel s, Pixel d, BlendFunc blend) {
  const uint32_t sa = s >> 24, da = d >> 24;
  Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const bool alpha = shift == 24;
    const uint32_t sc = channel(s, shift), dc = channel(d, shift);
    const uint32_t fs = factor(blend.src, sc, sa, dc, da, alpha);
    const uint32_t fd = factor(blend.dst, sc, sa, dc, da, alpha);
    // Both products are summed before a single rounding, and the sum can exceed the range of
    // div255. With One and One, 200 and 100 give (51000 + 25500 + 127) / 255 = 300, clamped to
    // 255.
    out |= std::min((sc * fs + dc * fd + 127) / 255, 255u) << shift;
  }
  return out;
}

void blendSpan(Pixel* dst, const Pixel* src, int n, BlendFunc blend) {
  using F = BlendFactor;
  const Kernels& k = kernels();
  if (blend == BlendFunc{F::One, F::OneMinusSrcAlpha}) return k.over(dst, src, n);
  if (blend == BlendFunc{F::One, F::One}) return k.add(dst, src, n);
  if (blend == BlendFunc{F::Zero, F::OneMinusSrcAlpha}) return k.erase(dst, src, n);
  if (blend == BlendFunc{F::SrcAlpha, F::OneMinusSrcAlpha}) return k.srcAlpha(dst, src, n, false);
  if (blend == BlendFunc{F::SrcAlpha, F::One}) return k.srcAlpha(dst, src, n, true);
  for (int i = 0; i < n; ++i) dst[i] = blendPixel(src[i], dst[i], blend);
}

void modulate(Pixel* out, const Pixel* in, int n, const Modulation& m) {
  kernels().modulate(out, in, n, m);
}

void modulateBlendSpan(Pixel* dst, const Pixel* src, int n, const Modulation& m, BlendFunc blend,
                       Pixel* buf) {
  if (m.identity()) return blendSpan(dst, src, n, blend);
  if (blend == BlendFunc::normal()) return kernels().modulateOver(dst, src, n, m);
  // Only this path uses buf, which needs room for min(n, kChunk) pixels.
  for (int x = 0; x < n; x += kChunk) {
    const int len = std::min(kChunk, n - x);
    kernels().modulate(buf, src + x, len, m);
    blendSpan(dst + x, buf, len, blend);
  }
}

namespace {

// The samples i in [0, n) whose texel index (v + i dv) >> 16 lies in [lo, hi]: an interval,
// since the index is monotonic in i.
void indexRange(int32_t v, int32_t dv, int lo, int hi, int n, int& first, int& last) {
  // The low 16 bits are set in max so that every fraction within texel hi still counts as inside.
  const int64_t min = int64_t(lo) << 16, max = (int64_t(hi) << 16) | 0xffff;
  auto ceilDiv = [](int64_t a, int64_t b) {
    // Division truncates toward zero, so only a positive inexact quotient needs rounding up, and
    // in floorDiv only a negative one needs rounding down.
    return a / b + ((a % b != 0) && ((a < 0) == (b < 0)));
  };
  auto floorDiv = [](int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  };
  int64_t a = 0, b = n - 1;
  if (dv == 0) {
    if (v < min || v > max) b = -1;
  } else if (dv > 0) {
    a = std::max(a, ceilDiv(min - v, dv));
    b = std::min(b, floorDiv(max - v, dv));
  } else {
    // Dividing by a negative step swaps the bounds: the run enters the range at max and leaves it
    // at min.
    a = std::max(a, ceilDiv(max - v, dv));
    b = std::min(b, floorDiv(min - v, dv));
  }
  // Narrows the caller's interval, so one call for s and one for t intersect. With v = -0x8000, dv
  // = 0x10000, lo 0, hi 2 and n 5, a is 1 and b is 3, giving [1, 4).
  first = int(std::max<int64_t>(first, a));
  last = int(std::min<int64_t>(last, b + 1));
}

// Bilinear samples with every index clamped: the quad's border pixels.
void fetchClamped(Pixel* out, int n, const Texels& tex, int32_t s, int32_t t, int32_t ds,
                  int32_t dt) {
  const int xMax = tex.x1 - 1, yMax = tex.y1 - 1;
  for (int i = 0; i < n; ++i, s = step(s, ds, 1), t = step(t, dt, 1)) {
    const int ix = s >> 16, iy = t >> 16;
    const uint32_t fx = uint32_t(s >> 8) & 0xff, fy = uint32_t(t >> 8) & 0xff;
    // Past an edge both taps land on the same border texel, so the fraction no longer matters:
    // with x0 = 0 and x1 = 4, ix = 3 gives columns 3 and 3.
    const int xa = clampTo(ix, tex.x0, xMax), xb = clampTo(ix + 1, tex.x0, xMax);
    const Pixel* r0 = tex.pixels + ptrdiff_t(clampTo(iy, tex.y0, yMax)) * tex.stride;
    const Pixel* r1 = tex.pixels + ptrdiff_t(clampTo(iy + 1, tex.y0, yMax)) * tex.stride;
    out[i] = bilinear(r0[xa], r0[xb], r1[xa], r1[xb], fx, fy);
  }
}

}  // namespace

void fetchAffine(Pixel* out, int n, const Texels& tex, FixedPoint start, int32_t ds, int32_t dt) {
  // Only the samples near the source rect's border need clamped indices; the run between
  // them takes the unclamped loop.
  int first = 0, last = n;
  // The limit is x1 - 2 because bilinear sampling also reads column ix + 1; rows work the same
  // way.
  indexRange(start.s, ds, tex.x0, tex.x1 - 2, n, first, last);
  indexRange(start.t, dt, tex.y0, tex.y1 - 2, n, first, last);
  // A rect one texel wide or high has no interior and ends up here. last can even be negative,
  // hence the >= test.
  if (first >= last) return fetchClamped(out, n, tex, start.s, start.t, ds, dt);
  fetchClamped(out, first, tex, start.s, start.t, ds, dt);
  // step wraps just as repeated steps do, so each piece starts exactly where the one before it
  // stopped.
  kernels().fetchInterior(out + first, last - first, tex, step(start.s, ds, first),
                          step(start.t, dt, first), ds, dt);
  fetchClamped(out + last, n - last, tex, step(start.s, ds, last), step(start.t, dt, last), ds, dt);
}

void fetchAxisAligned(Pixel* out, int n, const ColumnTap* taps, const Pixel* row0,
                      const Pixel* row1, uint32_t fy) {
  kernels().fetchAxisAligned(out, n, taps, row0, row1, fy);
}

}  // namespace eng::raster
