#include "engine/render/RasterizerSpans.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::raster {
namespace {

// Mixes two premultiplied pixels, `f`/256 of q: two channels at a time in one 32-bit word
// (each product fits its 16-bit lane), rounded.
inline Pixel lerp(Pixel p, Pixel q, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = (((p & 0xff00ff) * g + (q & 0xff00ff) * f + 0x800080) >> 8) & 0xff00ff;
  const uint32_t ag =
      (((p >> 8) & 0xff00ff) * g + ((q >> 8) & 0xff00ff) * f + 0x800080) & 0xff00ff00;
  return rb | ag;
}

// v + k d with wrap-around instead of overflow: past the last sample of a run the position
// may leave the int32 range, and is never used there.
inline int32_t step(int32_t v, int32_t d, int k) {
  return int32_t(uint32_t(v) + uint32_t(d) * uint32_t(k));
}

inline int clampTo(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline uint32_t channel(Pixel p, int shift) { return (p >> shift) & 0xff; }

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

// The reference formulas of the three common blends, one pixel at a time; the vector
// loops below compute exactly these.
inline Pixel overPixel(Pixel s, Pixel d) {
  const uint32_t inv = 255 - (s >> 24);
  Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t v = channel(s, shift) + div255(channel(d, shift) * inv);
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

inline Pixel addPixel(Pixel s, Pixel d) {
  Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::min(channel(s, shift) + channel(d, shift), 255u) << shift;
  return out;
}

inline Pixel erasePixel(Pixel s, Pixel d) {
  const uint32_t inv = 255 - (s >> 24);
  Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= div255(channel(d, shift) * inv) << shift;
  return out;
}

inline Pixel modulatePixel(Pixel p, const Modulation& m) {
  return div255(channel(p, 0) * m.r) | div255(channel(p, 8) * m.g) << 8 |
         div255(channel(p, 16) * m.b) << 16 | div255(channel(p, 24) * m.a) << 24;
}

#if defined(__SSE2__)
// div255 on eight 16-bit lanes, each holding a product of two bytes.
inline __m128i div255x8(__m128i t) {
  t = _mm_add_epi16(t, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha copied into its four 16-bit lanes.
inline __m128i alphaLanes(__m128i p16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3)),
                             _MM_SHUFFLE(3, 3, 3, 3));
}

// d × (255 − sa) / 255 for four pixels.
inline __m128i scaleByInverseAlpha(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i invLo = _mm_sub_epi16(k255, alphaLanes(_mm_unpacklo_epi8(s, zero)));
  const __m128i invHi = _mm_sub_epi16(k255, alphaLanes(_mm_unpackhi_epi8(s, zero)));
  const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), invLo));
  const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), invHi));
  return _mm_packus_epi16(lo, hi);
}
#endif

void overSpan(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Opaque texels replace the target and empty ones leave it; both are what the
    // formula gives, only cheaper.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, _mm_adds_epu8(s, scaleByInverseAlpha(s, _mm_loadu_si128(d))));
  }
#endif
  for (; i < n; ++i) {
    const Pixel s = src[i];
    if (s >> 24 == 255)
      dst[i] = s;
    else if (s != 0)
      dst[i] = overPixel(s, dst[i]);
  }
}

void addSpan(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(d, _mm_adds_epu8(s, _mm_loadu_si128(d)));
  }
#endif
  for (; i < n; ++i) dst[i] = addPixel(src[i], dst[i]);
}

void eraseSpan(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(d, scaleByInverseAlpha(s, _mm_loadu_si128(d)));
  }
#endif
  for (; i < n; ++i) dst[i] = erasePixel(src[i], dst[i]);
}

// Source-alpha factors, as particle files name them for straight-alpha pictures: the
// vector loops for the two usual ones, else the reference.
void srcAlphaSpan(Pixel* dst, const Pixel* src, int n, bool additive) {
  const BlendFunc blend{BlendFactor::SrcAlpha,
                        additive ? BlendFactor::One : BlendFactor::OneMinusSrcAlpha};
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255);
  for (; i + 4 <= n; i += 4) {
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i dv = _mm_loadu_si128(d);
    __m128i half[2];
    for (int k = 0; k < 2; ++k) {
      const __m128i s16 = k ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
      const __m128i d16 = k ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
      const __m128i sa = alphaLanes(s16);
      // s × sa + d × 255 rounds as d + round(s × sa / 255); the other sum fits 16 bits.
      half[k] = additive ? div255x8(_mm_mullo_epi16(s16, sa))
                         : div255x8(_mm_add_epi16(_mm_mullo_epi16(s16, sa),
                                                  _mm_mullo_epi16(d16, _mm_sub_epi16(k255, sa))));
    }
    const __m128i v = _mm_packus_epi16(half[0], half[1]);
    _mm_storeu_si128(d, additive ? _mm_adds_epu8(dv, v) : v);
  }
#endif
  for (; i < n; ++i) dst[i] = blendPixel(src[i], dst[i], blend);
}

}  // namespace

Pixel blendPixel(Pixel s, Pixel d, BlendFunc blend) {
  const uint32_t sa = s >> 24, da = d >> 24;
  Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const bool alpha = shift == 24;
    const uint32_t sc = channel(s, shift), dc = channel(d, shift);
    const uint32_t fs = factor(blend.src, sc, sa, dc, da, alpha);
    const uint32_t fd = factor(blend.dst, sc, sa, dc, da, alpha);
    out |= std::min((sc * fs + dc * fd + 127) / 255, 255u) << shift;
  }
  return out;
}

void blendSpan(Pixel* dst, const Pixel* src, int n, BlendFunc blend) {
  using F = BlendFactor;
  if (blend == BlendFunc{F::One, F::OneMinusSrcAlpha}) return overSpan(dst, src, n);
  if (blend == BlendFunc{F::One, F::One}) return addSpan(dst, src, n);
  if (blend == BlendFunc{F::Zero, F::OneMinusSrcAlpha}) return eraseSpan(dst, src, n);
  if (blend == BlendFunc{F::SrcAlpha, F::OneMinusSrcAlpha}) return srcAlphaSpan(dst, src, n, false);
  if (blend == BlendFunc{F::SrcAlpha, F::One}) return srcAlphaSpan(dst, src, n, true);
  for (int i = 0; i < n; ++i) dst[i] = blendPixel(src[i], dst[i], blend);
}

void modulate(Pixel* out, const Pixel* in, int n, const Modulation& m) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i mul = _mm_set_epi16(short(m.a), short(m.b), short(m.g), short(m.r), short(m.a),
                                    short(m.b), short(m.g), short(m.r));
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), mul));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), mul));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) out[i] = modulatePixel(in[i], m);
}

namespace {

// The samples i in [0, n) whose texel index (v + i dv) >> 16 lies in [lo, hi]: an interval,
// since the index is monotonic in i.
void indexRange(int32_t v, int32_t dv, int lo, int hi, int n, int& first, int& last) {
  const int64_t min = int64_t(lo) << 16, max = (int64_t(hi) << 16) | 0xffff;
  auto ceilDiv = [](int64_t a, int64_t b) {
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
    a = std::max(a, ceilDiv(max - v, dv));
    b = std::min(b, floorDiv(min - v, dv));
  }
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
    const int xa = clampTo(ix, tex.x0, xMax), xb = clampTo(ix + 1, tex.x0, xMax);
    const Pixel* r0 = tex.pixels + ptrdiff_t(clampTo(iy, tex.y0, yMax)) * tex.stride;
    const Pixel* r1 = tex.pixels + ptrdiff_t(clampTo(iy + 1, tex.y0, yMax)) * tex.stride;
    out[i] = lerp(lerp(r0[xa], r0[xb], fx), lerp(r1[xa], r1[xb], fx), fy);
  }
}

#if defined(__SSE2__)
// Two pixels in 16-bit lanes: a × (256 − w) + b × w, rounded, per lane (w per pixel).
inline __m128i lerp16(__m128i a, __m128i b, __m128i w) {
  const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
  const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w));
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

// Two pixels unpacked into 16-bit lanes.
inline __m128i pair16(Pixel p, Pixel q) {
  return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p)), _mm_cvtsi32_si128(int(q))),
                           _mm_setzero_si128());
}

// Four 32-bit weights (each < 256) spread over the lanes of pixels 0–1 and 2–3.
inline void spreadWeights(__m128i w32, __m128i& lo, __m128i& hi) {
  const __m128i w16 = _mm_packs_epi32(w32, w32);       // w0 w1 w2 w3 w0 w1 w2 w3
  const __m128i twice = _mm_unpacklo_epi16(w16, w16);  // w0 w0 w1 w1 w2 w2 w3 w3
  lo = _mm_unpacklo_epi32(twice, twice);
  hi = _mm_unpackhi_epi32(twice, twice);
}

// Bilinear for two pixels from their four texels each, horizontal first as lerp() does.
inline __m128i bilinear2(const Pixel* a, const Pixel* b, int stride, __m128i wx, __m128i wy) {
  const __m128i top = lerp16(pair16(a[0], b[0]), pair16(a[1], b[1]), wx);
  const __m128i bottom =
      lerp16(pair16(a[stride], b[stride]), pair16(a[stride + 1], b[stride + 1]), wx);
  return lerp16(top, bottom, wy);
}
#endif

// Bilinear samples known to need no clamping: texel (ix, iy) and its right and lower
// neighbours are all inside the texel range.
void fetchInterior(Pixel* out, int n, const Texels& tex, int32_t s, int32_t t, int32_t ds,
                   int32_t dt) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i mask = _mm_set1_epi32(0xff);
  __m128i sv = _mm_set_epi32(step(s, ds, 3), step(s, ds, 2), step(s, ds, 1), s);
  __m128i tv = _mm_set_epi32(step(t, dt, 3), step(t, dt, 2), step(t, dt, 1), t);
  const __m128i ds4 = _mm_set1_epi32(step(0, ds, 4)), dt4 = _mm_set1_epi32(step(0, dt, 4));
  for (; i + 4 <= n; i += 4) {
    __m128i wx0, wx1, wy0, wy1;
    spreadWeights(_mm_and_si128(_mm_srli_epi32(sv, 8), mask), wx0, wx1);
    spreadWeights(_mm_and_si128(_mm_srli_epi32(tv, 8), mask), wy0, wy1);
    const Pixel* p[4];
    for (int k = 0; k < 4; ++k, s = step(s, ds, 1), t = step(t, dt, 1))
      p[k] = tex.pixels + ptrdiff_t(t >> 16) * tex.stride + (s >> 16);
    const __m128i lo = bilinear2(p[0], p[1], tex.stride, wx0, wy0);
    const __m128i hi = bilinear2(p[2], p[3], tex.stride, wx1, wy1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    sv = _mm_add_epi32(sv, ds4);
    tv = _mm_add_epi32(tv, dt4);
  }
#endif
  for (; i < n; ++i, s = step(s, ds, 1), t = step(t, dt, 1)) {
    const Pixel* p = tex.pixels + ptrdiff_t(t >> 16) * tex.stride + (s >> 16);
    const uint32_t fx = uint32_t(s >> 8) & 0xff, fy = uint32_t(t >> 8) & 0xff;
    out[i] = lerp(lerp(p[0], p[1], fx), lerp(p[tex.stride], p[tex.stride + 1], fx), fy);
  }
}

}  // namespace

void fetchAffine(Pixel* out, int n, const Texels& tex, FixedPoint start, int32_t ds, int32_t dt) {
  // Only the samples near the source rect's border need clamped indices; the run between
  // them takes the unclamped loop.
  int first = 0, last = n;
  indexRange(start.s, ds, tex.x0, tex.x1 - 2, n, first, last);
  indexRange(start.t, dt, tex.y0, tex.y1 - 2, n, first, last);
  if (first >= last) return fetchClamped(out, n, tex, start.s, start.t, ds, dt);
  fetchClamped(out, first, tex, start.s, start.t, ds, dt);
  fetchInterior(out + first, last - first, tex, step(start.s, ds, first), step(start.t, dt, first),
                ds, dt);
  fetchClamped(out + last, n - last, tex, step(start.s, ds, last), step(start.t, dt, last), ds, dt);
}

void fetchAxisAligned(Pixel* out, int n, const ColumnTap* taps, const Pixel* row0,
                      const Pixel* row1, uint32_t fy) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i wy = _mm_set1_epi16(short(fy));
  for (; i + 4 <= n; i += 4) {
    const ColumnTap* c = taps + i;
    __m128i wx0, wx1;
    spreadWeights(_mm_set_epi32(int(c[3].fx), int(c[2].fx), int(c[1].fx), int(c[0].fx)), wx0, wx1);
    __m128i half[2];
    for (int k = 0; k < 2; ++k) {
      const ColumnTap& a = c[2 * k];
      const ColumnTap& b = c[2 * k + 1];
      const __m128i w = k ? wx1 : wx0;
      const __m128i top = lerp16(pair16(row0[a.x0], row0[b.x0]), pair16(row0[a.x1], row0[b.x1]), w);
      const __m128i bottom =
          lerp16(pair16(row1[a.x0], row1[b.x0]), pair16(row1[a.x1], row1[b.x1]), w);
      half[k] = lerp16(top, bottom, wy);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(half[0], half[1]));
  }
#endif
  for (; i < n; ++i) {
    const ColumnTap& c = taps[i];
    out[i] = lerp(lerp(row0[c.x0], row0[c.x1], c.fx), lerp(row1[c.x0], row1[c.x1], c.fx), fy);
  }
}

}  // namespace eng::raster
