#pragma once
// A deterministic picture of valid premultiplied pixels for rasterizer tests: a quarter
// opaque, a quarter empty, the rest in between, so every blend path meets every kind of texel.

#include <cstdint>

#include "engine/render/Image.h"

namespace testing_support {

inline eng::Image noise(int w, int h, uint32_t seed) {
  eng::Image img(w, h);
  for (eng::Pixel& p : img.pixels) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t a = (seed >> 24) % 4 == 0 ? 255 : (seed >> 24) % 4 == 1 ? 0 : seed >> 24;
    auto c = [&](int shift) { return uint8_t(((seed >> shift) & 0xff) * a / 255); };
    p = eng::packPixel(c(0), c(8), c(16), uint8_t(a));
  }
  return img;
}

}  // namespace testing_support
