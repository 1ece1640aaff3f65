#pragma once
// Private to the rasterizer: the exact integer formulas for one pixel. Every kernel, scalar
// or vector, computes exactly these, so that any path gives the same bits.

#include <algorithm>
#include <cstdint>

#include "engine/render/Image.h"

namespace eng::raster {

// round(t / 255) for t in [0, 65025].
constexpr uint32_t div255(uint32_t t) { return ((t + 128) + ((t + 128) >> 8)) >> 8; }

inline uint32_t channel(Pixel p, int shift) { return (p >> shift) & 0xff; }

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

// Source-alpha factors: s × sa + d × (255 − sa) (or + d × 255 when additive), rounded.
inline Pixel srcAlphaPixel(Pixel s, Pixel d, bool additive) {
  const uint32_t sa = s >> 24;
  Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sc = channel(s, shift), dc = channel(d, shift);
    const uint32_t v = additive ? dc + div255(sc * sa) : div255(sc * sa + dc * (255 - sa));
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

// Per-channel multipliers 0–255 of a premultiplied draw colour.
struct Modulation {
  uint32_t r = 255, g = 255, b = 255, a = 255;
  bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

inline Pixel modulatePixel(Pixel p, const Modulation& m) {
  return div255(channel(p, 0) * m.r) | div255(channel(p, 8) * m.g) << 8 |
         div255(channel(p, 16) * m.b) << 16 | div255(channel(p, 24) * m.a) << 24;
}

// Bilinear sample from the four texels around it, horizontal first.
inline Pixel bilinear(Pixel a, Pixel b, Pixel c, Pixel d, uint32_t fx, uint32_t fy) {
  return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

}  // namespace eng::raster
