// The SSE2 kernels: four pixels at a time in 16-bit lanes, the baseline of every x86-64 CPU.

#include "engine/render/RasterizerKernels.h"
#include "engine/render/RasterizerPixel.h"
#include "engine/render/RasterizerSpans.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace eng::raster {
namespace sse2 {
namespace {

// div255 on eight 16-bit lanes, each holding a product of two bytes.
// ((t + 128) + ((t + 128) >> 8)) >> 8 is ((t + 128) × 257) >> 16 for every t up to 255 × 255,
// which is one multiply instead of a shift, an add and a shift.
inline __m128i div255x8(__m128i t) {
  return _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257));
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

inline __m128i load(const Pixel* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store(Pixel* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// s over the four pixels at d.
inline void over4(Pixel* d, __m128i s) {
  const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
  // Opaque texels replace the target and empty ones leave it; both are what the formula
  // gives, only cheaper.
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xffff)
    return store(d, s);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xffff) return;
  store(d, _mm_adds_epu8(s, scaleByInverseAlpha(s, load(d))));
}

inline __m128i modulate4(__m128i p, __m128i mul) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), mul));
  const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), mul));
  return _mm_packus_epi16(lo, hi);
}

inline __m128i multipliers(const Modulation& m) {
  return _mm_set_epi16(short(m.a), short(m.b), short(m.g), short(m.r), short(m.a), short(m.b),
                       short(m.g), short(m.r));
}

void over(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) over4(dst + i, load(src + i));
  for (; i < n; ++i) dst[i] = overPixel(src[i], dst[i]);  // the last few, by the reference formula
}

void add(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) store(dst + i, _mm_adds_epu8(load(src + i), load(dst + i)));
  for (; i < n; ++i) dst[i] = addPixel(src[i], dst[i]);  // the last few, by the reference formula
}

void erase(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) store(dst + i, scaleByInverseAlpha(load(src + i), load(dst + i)));
  for (; i < n; ++i) dst[i] = erasePixel(src[i], dst[i]);  // the last few, by the reference formula
}

void srcAlpha(Pixel* dst, const Pixel* src, int n, bool additive) {
  int i = 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255);
  for (; i + 4 <= n; i += 4) {
    const __m128i s = load(src + i), dv = load(dst + i);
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
    store(dst + i, additive ? _mm_adds_epu8(dv, v) : v);
  }
  for (; i < n; ++i) dst[i] = srcAlphaPixel(src[i], dst[i], additive);
}

void modulate(Pixel* out, const Pixel* in, int n, const Modulation& m) {
  int i = 0;
  const __m128i mul = multipliers(m);
  for (; i + 4 <= n; i += 4) store(out + i, modulate4(load(in + i), mul));
  for (; i < n; ++i) out[i] = modulatePixel(in[i], m);
}

void modulateOver(Pixel* dst, const Pixel* src, int n, const Modulation& m) {
  int i = 0;
  const __m128i mul = multipliers(m);
  for (; i + 4 <= n; i += 4) over4(dst + i, modulate4(load(src + i), mul));
  for (; i < n; ++i) dst[i] = overPixel(modulatePixel(src[i], m), dst[i]);
}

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

void fetchInterior(Pixel* out, int n, const Texels& tex, int32_t s, int32_t t, int32_t ds,
                   int32_t dt) {
  int i = 0;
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
    store(out + i, _mm_packus_epi16(lo, hi));
    sv = _mm_add_epi32(sv, ds4);
    tv = _mm_add_epi32(tv, dt4);
  }
  scalarKernels().fetchInterior(out + i, n - i, tex, s, t, ds, dt);
}

void fetchAxisAligned(Pixel* out, int n, const ColumnTap* taps, const Pixel* row0,
                      const Pixel* row1, uint32_t fy) {
  int i = 0;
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
    store(out + i, _mm_packus_epi16(half[0], half[1]));
  }
  scalarKernels().fetchAxisAligned(out + i, n - i, taps + i, row0, row1, fy);
}

void overRect(Pixel* dst, ptrdiff_t dstStride, const Pixel* src, ptrdiff_t srcStride, int w, int h,
              const Modulation* m) {
  for (int y = 0; y < h; ++y, dst += dstStride, src += srcStride)
    m ? modulateOver(dst, src, w, *m) : over(dst, src, w);
}

// Four registers at a time: the C library's copy of a row-sized block takes a path (a string
// instruction) that is slower than this on some CPUs.
void copy(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i a = load(src + i), b = load(src + i + 4), c = load(src + i + 8), d = load(src + i + 12);
    store(dst + i, a);
    store(dst + i + 4, b);
    store(dst + i + 8, c);
    store(dst + i + 12, d);
  }
  for (; i + 4 <= n; i += 4) store(dst + i, load(src + i));
  for (; i < n; ++i) dst[i] = src[i];
}

void fill(Pixel* dst, size_t n, Pixel p) {
  size_t i = 0;
  const __m128i v = _mm_set1_epi32(int(p));
  for (; i + 4 <= n; i += 4) store(dst + i, v);
  for (; i < n; ++i) dst[i] = p;
}

void fillStreaming(Pixel* dst, size_t n, Pixel p) {
  size_t i = 0;
  for (; i < n && reinterpret_cast<uintptr_t>(dst + i) % 16; ++i) dst[i] = p;
  const __m128i v = _mm_set1_epi32(int(p));
  for (; i + 4 <= n; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), v);
  for (; i < n; ++i) dst[i] = p;
  // Streamed stores are weakly ordered: fence them before anyone else reads the pixels.
  _mm_sfence();
}

}  // namespace
}  // namespace sse2

const Kernels* sse2Kernels() {
  static const Kernels k{"sse2",   sse2::over, sse2::overRect,         sse2::add,           sse2::erase,           sse2::srcAlpha,
                         sse2::modulate, sse2::modulateOver, sse2::fetchInterior, sse2::fetchAxisAligned,
                         sse2::copy, sse2::fill, sse2::fillStreaming};
  return &k;
}

}  // namespace eng::raster

#else

namespace eng::raster {
const Kernels* sse2Kernels() { return nullptr; }
}  // namespace eng::raster

#endif
