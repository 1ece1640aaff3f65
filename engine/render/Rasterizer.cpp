/*
 * Draws one quad, fills one rectangle or clears a whole target, each as a single call on the
 * calling thread. Colours arrive with straight alpha and are premultiplied before they reach any
 * pixel. The helpers in the raster namespace also serve the banded frame drawing, which passes its
 * own row limits where the calls here pass the full height.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>

#include "engine/render/RasterizerDraw.h"

namespace eng {

BlendFunc BlendFunc::fromGl(int src, int dst) {
  auto factor = [](int gl, BlendFactor& out) {
    switch (gl) {
      case 0: out = BlendFactor::Zero; return true;
      case 1: out = BlendFactor::One; return true;
      case 0x300: out = BlendFactor::SrcColor; return true;
      case 0x301: out = BlendFactor::OneMinusSrcColor; return true;
      case 0x302: out = BlendFactor::SrcAlpha; return true;
      case 0x303: out = BlendFactor::OneMinusSrcAlpha; return true;
      case 0x304: out = BlendFactor::DstAlpha; return true;
      case 0x305: out = BlendFactor::OneMinusDstAlpha; return true;
      case 0x306: out = BlendFactor::DstColor; return true;
      case 0x307: out = BlendFactor::OneMinusDstColor; return true;
      case 0x308: out = BlendFactor::SrcAlphaSaturate; return true;
      default: return false;
    }
  };
  BlendFunc f;
  // One unknown number discards both factors: (0x302, 5) gives One and OneMinusSrcAlpha, not
  // SrcAlpha with a default.
  if (!factor(src, f.src) || !factor(dst, f.dst)) return normal();
  return f;
}

void drawImage(Image& target, const ImageDraw& draw) { drawImage(target, draw, RasterPath::Auto); }

void drawImage(Image& target, const ImageDraw& draw, RasterPath path) {
  // Each direct call counts as a cache frame of its own, so it also ages the kept resampled
  // copies.
  raster::beginCacheFrame();
  raster::PreparedDraw g;
  if (raster::prepareDraw(target, draw, path, g)) raster::drawRows(target, g, g.y0, g.y1);
}

void fillRect(Image& target, IntRect rect, Color4 color, BlendFunc blend) {
  if (!raster::validImage(target) || rect.empty()) return;
  const IntRect r = raster::clipToTarget(target, rect);
  if (r.empty()) return;
  raster::fillRows(target, r, raster::premultiplied(color), blend, r.y, r.y + r.h);
}

void clearImage(Image& target, Color4 color) {
  std::fill(target.pixels.begin(), target.pixels.end(), raster::premultiplied(color));
}

namespace raster {

Pixel premultiplied(Color4 c) {
  const Modulation m = modulationOf(c);
  return packPixel(uint8_t(m.r), uint8_t(m.g), uint8_t(m.b), uint8_t(m.a));
}

// Columns are not clipped here, so the rectangle must already lie inside the target.
void fillRows(Image& target, IntRect rect, Pixel pixel, BlendFunc blend, int rowLo, int rowHi) {
  Pixel buf[kChunk];
  std::fill(buf, buf + kChunk, pixel);
  // Rows are the overlap of both ranges: a rectangle over rows 10 to 29 with limits 16 and 24
  // fills 16 to 23.
  for (int y = std::max(rowLo, rect.y); y < std::min(rowHi, rect.y + rect.h); ++y)
    for (int x = rect.x; x < rect.x + rect.w; x += kChunk)
      blendSpan(&target.at(x, y), buf, std::min(kChunk, rect.x + rect.w - x), blend);
}

}  // namespace raster
}  // namespace eng
