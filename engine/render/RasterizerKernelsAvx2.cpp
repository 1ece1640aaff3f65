// The AVX2 kernels: eight pixels at a time. Built into every x86 build through function
// attributes, and only chosen at run time on CPUs that have AVX2, so one binary serves all.

#include "engine/render/RasterizerKernels.h"
#include "engine/render/RasterizerPixel.h"
#include "engine/render/RasterizerSpans.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define TARNWICK_AVX2 __attribute__((target("avx2")))

namespace eng::raster {
namespace avx2 {
namespace {

TARNWICK_AVX2 inline __m256i load(const Pixel* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
TARNWICK_AVX2 inline void store(Pixel* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The last n (< 8) pixels of a row, as pieces of four, two and one with plain loads and stores
// in the low lanes: masked stores cost far more than the formula on some CPUs, and a glyph's
// row of twelve is eight and a tail of four. f(s, d) gives the pixels from source and target.
template <bool kReadsTarget, class F>
TARNWICK_AVX2 inline void tailPieces(Pixel* dst, const Pixel* src, int n, F f) {
  const __m256i none = _mm256_setzero_si256();
  if (n & 4) {
    const __m256i s = _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    const __m256i d = kReadsTarget ? _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst))) : none;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(f(s, d)));
    src += 4;
    dst += 4;
  }
  if (n & 2) {
    const __m256i s = _mm256_zextsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)));
    const __m256i d = kReadsTarget ? _mm256_zextsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst))) : none;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(f(s, d)));
    src += 2;
    dst += 2;
  }
  if (n & 1) {
    const __m256i s = _mm256_zextsi128_si256(_mm_cvtsi32_si128(int(*src)));
    const __m256i d = kReadsTarget ? _mm256_zextsi128_si256(_mm_cvtsi32_si128(int(*dst))) : none;
    *dst = Pixel(uint32_t(_mm_cvtsi128_si32(_mm256_castsi256_si128(f(s, d)))));
  }
}

// As div255x8 of the SSE2 kernels: one multiply for the rounded division.
TARNWICK_AVX2 inline __m256i div255x16(__m256i t) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

TARNWICK_AVX2 inline __m256i alphaLanes(__m256i p16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3)),
                                _MM_SHUFFLE(3, 3, 3, 3));
}

// d × (255 − sa) / 255 for eight pixels.
TARNWICK_AVX2 inline __m256i scaleByInverseAlpha(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i k255 = _mm256_set1_epi16(255);
  const __m256i invLo = _mm256_sub_epi16(k255, alphaLanes(_mm256_unpacklo_epi8(s, zero)));
  const __m256i invHi = _mm256_sub_epi16(k255, alphaLanes(_mm256_unpackhi_epi8(s, zero)));
  const __m256i lo = div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), invLo));
  const __m256i hi = div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), invHi));
  return _mm256_packus_epi16(lo, hi);
}

TARNWICK_AVX2 inline __m256i modulate8(__m256i p, __m256i mul) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), mul));
  const __m256i hi = div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), mul));
  return _mm256_packus_epi16(lo, hi);
}

TARNWICK_AVX2 inline __m256i multipliers(const Modulation& m) {
  const short r = short(m.r), g = short(m.g), b = short(m.b), a = short(m.a);
  return _mm256_set_epi16(a, b, g, r, a, b, g, r, a, b, g, r, a, b, g, r);
}

// s over d by the formula. No shortcut for opaque or empty groups: the formula gives the
// same bits for them, and in glyphs and sprite edges the groups vary too much for a branch
// to guess; a missed guess costs more than the formula.
TARNWICK_AVX2 inline __m256i overOf(__m256i s, __m256i d) {
  return _mm256_adds_epu8(s, scaleByInverseAlpha(s, d));
}

// The formulas of the kernels below, for their row tails.
struct OverOf {
  TARNWICK_AVX2 __m256i operator()(__m256i s, __m256i d) const { return overOf(s, d); }
};
struct AddOf {
  TARNWICK_AVX2 __m256i operator()(__m256i s, __m256i d) const { return _mm256_adds_epu8(s, d); }
};
struct EraseOf {
  TARNWICK_AVX2 __m256i operator()(__m256i s, __m256i d) const { return scaleByInverseAlpha(s, d); }
};
struct ModulateOf {
  __m256i mul;
  TARNWICK_AVX2 __m256i operator()(__m256i s, __m256i) const { return modulate8(s, mul); }
};
struct ModulateOverOf {
  __m256i mul;
  TARNWICK_AVX2 __m256i operator()(__m256i s, __m256i d) const { return overOf(modulate8(s, mul), d); }
};

TARNWICK_AVX2 void over(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) store(dst + i, overOf(load(src + i), load(dst + i)));
  if (i == n) return;
  tailPieces<true>(dst + i, src + i, n - i, OverOf{});
}

TARNWICK_AVX2 void add(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) store(dst + i, _mm256_adds_epu8(load(src + i), load(dst + i)));
  if (i == n) return;
  tailPieces<true>(dst + i, src + i, n - i, AddOf{});
}

TARNWICK_AVX2 void erase(Pixel* dst, const Pixel* src, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) store(dst + i, scaleByInverseAlpha(load(src + i), load(dst + i)));
  if (i == n) return;
  tailPieces<true>(dst + i, src + i, n - i, EraseOf{});
}

TARNWICK_AVX2 void modulate(Pixel* out, const Pixel* in, int n, const Modulation& m) {
  int i = 0;
  const __m256i mul = multipliers(m);
  for (; i + 8 <= n; i += 8) store(out + i, modulate8(load(in + i), mul));
  if (i == n) return;
  tailPieces<false>(out + i, in + i, n - i, ModulateOf{mul});
}

TARNWICK_AVX2 void modulateOver(Pixel* dst, const Pixel* src, int n, const Modulation& m) {
  int i = 0;
  const __m256i mul = multipliers(m);
  for (; i + 8 <= n; i += 8) store(dst + i, overOf(modulate8(load(src + i), mul), load(dst + i)));
  if (i == n) return;
  tailPieces<true>(dst + i, src + i, n - i, ModulateOverOf{mul});
}

// Rows in pairs, so that the four-pixel pieces at the ends of two rows (a glyph's row of
// twelve ends in one) share one register.
template <class F>
TARNWICK_AVX2 inline void overRows(Pixel* dst, ptrdiff_t ds, const Pixel* src, ptrdiff_t ss, int w,
                                   int h, F f) {
  // (No lambdas here: they would not inherit the AVX2 target, and nothing in them would inline.)
  const int body = w & ~7, rest = w - body;
  int y = 0;
  if (rest >= 4) {
    for (; y + 2 <= h; y += 2, dst += 2 * ds, src += 2 * ss) {
      Pixel* d1 = dst + ds;
      const Pixel* s1 = src + ss;
      for (int i = 0; i < body; i += 8) {
        store(dst + i, f(load(src + i), load(dst + i)));
        store(d1 + i, f(load(s1 + i), load(d1 + i)));
      }
      auto* dLo = reinterpret_cast<__m128i*>(dst + body);
      auto* dHi = reinterpret_cast<__m128i*>(d1 + body);
      const __m256i s = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + body))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(s1 + body)), 1);
      const __m256i d = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(dLo)),
                                                _mm_loadu_si128(dHi), 1);
      const __m256i out = f(s, d);
      _mm_storeu_si128(dLo, _mm256_castsi256_si128(out));
      _mm_storeu_si128(dHi, _mm256_extracti128_si256(out, 1));
      if (rest > 4) {
        tailPieces<true>(dst + body + 4, src + body + 4, rest - 4, f);
        tailPieces<true>(d1 + body + 4, s1 + body + 4, rest - 4, f);
      }
    }
  }
  for (; y < h; ++y, dst += ds, src += ss) {
    for (int i = 0; i < body; i += 8) store(dst + i, f(load(src + i), load(dst + i)));
    if (rest) tailPieces<true>(dst + body, src + body, rest, f);
  }
}

TARNWICK_AVX2 void overRect(Pixel* dst, ptrdiff_t dstStride, const Pixel* src, ptrdiff_t srcStride,
                            int w, int h, const Modulation* m) {
  if (m) return overRows(dst, dstStride, src, srcStride, w, h, ModulateOverOf{multipliers(*m)});
  overRows(dst, dstStride, src, srcStride, w, h, OverOf{});
}

// a × (256 − w) + b × w, rounded, per 16-bit lane.
TARNWICK_AVX2 inline __m256i lerp16(__m256i a, __m256i b, __m256i w) {
  const __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
  const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, iw), _mm256_mullo_epi16(b, w));
  return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

// Bilinear of eight pixels from their four texels each (horizontal first, as the reference);
// wx holds one weight per pixel in 32-bit lanes, wy one weight for all.
TARNWICK_AVX2 inline __m256i bilinear8(__m256i a, __m256i b, __m256i c, __m256i d, __m256i wx,
                                       __m256i wy) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i w2 = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
  // unpacklo_epi8 holds pixels 0, 1 | 4, 5 of each lane pair; these weights match it.
  const __m256i wLo = _mm256_unpacklo_epi32(w2, w2), wHi = _mm256_unpackhi_epi32(w2, w2);
  const __m256i topLo = lerp16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), wLo);
  const __m256i bottomLo = lerp16(_mm256_unpacklo_epi8(c, zero), _mm256_unpacklo_epi8(d, zero), wLo);
  const __m256i topHi = lerp16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), wHi);
  const __m256i bottomHi = lerp16(_mm256_unpackhi_epi8(c, zero), _mm256_unpackhi_epi8(d, zero), wHi);
  const __m256i half[2] = {lerp16(topLo, bottomLo, wy), lerp16(topHi, bottomHi, wy)};
  return _mm256_packus_epi16(half[0], half[1]);
}

TARNWICK_AVX2 void fetchAxisAligned(Pixel* out, int n, const ColumnTap* taps, const Pixel* row0,
                                    const Pixel* row1, uint32_t fy) {
  static_assert(sizeof(ColumnTap) == 12);
  int i = 0;
  const __m256i wy = _mm256_set1_epi16(short(fy));
  const __m256i fields = _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21);
  const int* r0 = reinterpret_cast<const int*>(row0);
  const int* r1 = reinterpret_cast<const int*>(row1);
  for (; i + 8 <= n; i += 8) {
    const int* t = reinterpret_cast<const int*>(taps + i);
    const __m256i x0 = _mm256_i32gather_epi32(t, fields, 4);
    const __m256i x1 = _mm256_i32gather_epi32(t + 1, fields, 4);
    const __m256i wx = _mm256_i32gather_epi32(t + 2, fields, 4);
    const __m256i a = _mm256_i32gather_epi32(r0, x0, 4), b = _mm256_i32gather_epi32(r0, x1, 4);
    const __m256i c = _mm256_i32gather_epi32(r1, x0, 4), d = _mm256_i32gather_epi32(r1, x1, 4);
    store(out + i, bilinear8(a, b, c, d, wx, wy));
  }
  sse2Kernels()->fetchAxisAligned(out + i, n - i, taps + i, row0, row1, fy);
}

TARNWICK_AVX2 void fill(Pixel* dst, size_t n, Pixel p) {
  size_t i = 0;
  const __m256i v = _mm256_set1_epi32(int(p));
  for (; i + 8 <= n; i += 8) store(dst + i, v);
  for (; i < n; ++i) dst[i] = p;
}

bool cpuHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace
}  // namespace avx2

const Kernels* avx2Kernels() {
  static const bool available = avx2::cpuHasAvx2() && sse2Kernels() != nullptr;
  if (!available) return nullptr;
  const Kernels& base = *sse2Kernels();
  static const Kernels k{"avx2",   avx2::over, avx2::overRect,         avx2::add,
                         avx2::erase,    base.srcAlpha, avx2::modulate,
                         avx2::modulateOver, base.fetchInterior, avx2::fetchAxisAligned,
                         base.copy, avx2::fill, base.fillStreaming};
  return &k;
}

}  // namespace eng::raster

#else

namespace eng::raster {
const Kernels* avx2Kernels() { return nullptr; }
}  // namespace eng::raster

#endif
