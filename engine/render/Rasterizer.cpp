#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RasterizerSpans.h"

namespace eng {
namespace {

using raster::kChunk;

// Fixed-point source coordinates are 16.16 in an int32, which bounds the pictures we sample.
constexpr int kMaxSourceSide = 16384;

float clamp01(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }  // NaN → 0

int32_t toFixed(double v) {
  return int32_t(std::lround(std::clamp(v, -32768.0, 32767.0) * 65536.0));
}

// Everything a draw needs once its source, transform and clip are resolved.
struct Setup {
  raster::Texels tex;
  double srcX = 0, srcY = 0;  // the source rect's top-left corner in the picture
  double sw = 0, sh = 0;      // the quad's size in source pixels
  // The inverse transform, target pixel → source-rect-local (u, v), in double so that
  // every path decides coverage from the same numbers.
  double ia = 0, ib = 0, ic = 0, id = 0, itx = 0, ity = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // target pixels to consider: box ∩ clip ∩ target
  raster::Modulation mod;
  BlendFunc blend;
};

double uAt(const Setup& g, int px, double cy) { return g.ia * (px + 0.5) + g.ic * cy + g.itx; }
double vAt(const Setup& g, int px, double cy) { return g.ib * (px + 0.5) + g.id * cy + g.ity; }

// A pixel is drawn when its centre maps into [0, w) × [0, h): half-open, so quads that share
// an edge neither overlap nor leave a gap.
bool inside(const Setup& g, int px, double cy) {
  const double u = uAt(g, px, cy), v = vAt(g, px, cy);
  return u >= 0 && u < g.sw && v >= 0 && v < g.sh;
}

// Narrows [lo, hi) to the x where k0 + k1 x lies in [0, w).
void narrow(double k0, double k1, double w, double& lo, double& hi) {
  if (k1 == 0) {
    if (!(k0 >= 0 && k0 < w)) hi = lo;
    return;
  }
  double a = -k0 / k1, b = (w - k0) / k1;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

// The run [lo, hi) of pixels of row `py` whose centres are inside the quad. Solved
// analytically, then settled against `inside` so that the result is exactly its answer.
bool rowSpan(const Setup& g, int py, int& lo, int& hi) {
  const double cy = py + 0.5;
  double xl = g.x0 + 0.5, xh = g.x1 + 0.5;  // pixel centres, x + 0.5
  narrow(g.ic * cy + g.itx, g.ia, g.sw, xl, xh);
  narrow(g.id * cy + g.ity, g.ib, g.sh, xl, xh);
  if (!(xl < xh)) xh = xl;
  lo = int(std::clamp(std::ceil(xl - 0.5), double(g.x0), double(g.x1)));
  hi = int(std::clamp(std::ceil(xh - 0.5), double(lo), double(g.x1)));
  while (lo < hi && !inside(g, lo, cy)) ++lo;
  while (lo > g.x0 && inside(g, lo - 1, cy)) --lo;
  if (hi < lo) hi = lo;
  while (hi > lo && !inside(g, hi - 1, cy)) --hi;
  while (hi < g.x1 && inside(g, hi, cy)) ++hi;
  return lo < hi;
}

// Modulates (when the colour is not white) and blends one chunk of fetched source pixels.
void emit(Pixel* dst, Pixel* buf, int n, const Setup& g) {
  if (!g.mod.identity()) raster::modulate(buf, buf, n, g.mod);
  raster::blendSpan(dst, buf, n, g.blend);
}

// (a) Unscaled, axis-aligned, integer translation: the source rows are the samples.
void drawUnscaled(Image& target, const Setup& g, int tx, int ty) {
  const int sx = int(g.srcX), sy = int(g.srcY);
  const int lo = std::max(g.x0, tx), hi = std::min(g.x1, tx + int(g.sw));
  const int top = std::max(g.y0, ty), bottom = std::min(g.y1, ty + int(g.sh));
  Pixel buf[kChunk];
  for (int py = top; py < bottom; ++py) {
    const Pixel* src = g.tex.pixels + ptrdiff_t(sy + py - ty) * g.tex.stride + (sx + lo - tx);
    Pixel* dst = &target.at(0, py) + lo;
    if (g.mod.identity()) {
      raster::blendSpan(dst, src, hi - lo, g.blend);
      continue;
    }
    for (int x = 0; x < hi - lo; x += kChunk) {
      const int n = std::min(kChunk, hi - lo - x);
      raster::modulate(buf, src + x, n, g.mod);
      raster::blendSpan(dst + x, buf, n, g.blend);
    }
  }
}

// The texel pair and weight for a sample at picture coordinate `p` (texel centres at k+½).
void tap(double p, int first, int last, int32_t& i0, int32_t& i1, uint32_t& f) {
  const int32_t fixed = toFixed(p - 0.5);
  const int i = fixed >> 16;
  i0 = std::clamp(i, first, last);
  i1 = std::clamp(i + 1, first, last);
  f = uint32_t(fixed >> 8) & 0xff;
}

// (b) Axis-aligned with any scale or flip: u depends on the column only and v on the row
// only, so the horizontal taps are worked out once per draw.
void drawAxisAligned(Image& target, const Setup& g) {
  int lo = 0, hi = 0;
  const double anyRow = g.y0 + 0.5;  // u does not depend on the row here
  static thread_local std::vector<raster::ColumnTap> taps;
  taps.clear();
  Pixel buf[kChunk];
  for (int py = g.y0; py < g.y1; ++py) {
    const double cy = py + 0.5;
    const double v = vAt(g, g.x0, cy);
    if (!(v >= 0 && v < g.sh)) continue;
    if (taps.empty()) {
      if (!rowSpan(g, py, lo, hi)) return;
      for (int px = lo; px < hi; ++px) {
        raster::ColumnTap c{};
        tap(g.srcX + uAt(g, px, anyRow), g.tex.x0, g.tex.x1 - 1, c.x0, c.x1, c.fx);
        taps.push_back(c);
      }
    }
    int32_t r0 = 0, r1 = 0;
    uint32_t fy = 0;
    tap(g.srcY + v, g.tex.y0, g.tex.y1 - 1, r0, r1, fy);
    const Pixel* row0 = g.tex.pixels + ptrdiff_t(r0) * g.tex.stride;
    const Pixel* row1 = g.tex.pixels + ptrdiff_t(r1) * g.tex.stride;
    Pixel* dst = &target.at(0, py);
    for (int x = lo; x < hi; x += kChunk) {
      const int n = std::min(kChunk, hi - x);
      raster::fetchAxisAligned(buf, n, taps.data() + (x - lo), row0, row1, fy);
      emit(dst + x, buf, n, g);
    }
  }
}

// (c) Any affine transform: per row, the covered run, then samples stepped in fixed point
// from a start recomputed in double for every chunk.
void drawAffine(Image& target, const Setup& g) {
  const int32_t ds = toFixed(g.ia), dt = toFixed(g.ib);
  Pixel buf[kChunk];
  for (int py = g.y0; py < g.y1; ++py) {
    int lo = 0, hi = 0;
    if (!rowSpan(g, py, lo, hi)) continue;
    const double cy = py + 0.5;
    Pixel* dst = &target.at(0, py);
    for (int x = lo; x < hi; x += kChunk) {
      const int n = std::min(kChunk, hi - x);
      const raster::FixedPoint start{toFixed(g.srcX + uAt(g, x, cy) - 0.5),
                                     toFixed(g.srcY + vAt(g, x, cy) - 0.5)};
      raster::fetchAffine(buf, n, g.tex, start, ds, dt);
      emit(dst + x, buf, n, g);
    }
  }
}

IntRect clipToTarget(const Image& target, IntRect clip) {
  if (clip.empty()) return {0, 0, target.width, target.height};
  const int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
  const int x1 = int(std::min<int64_t>(int64_t(clip.x) + clip.w, target.width));
  const int y1 = int(std::min<int64_t>(int64_t(clip.y) + clip.h, target.height));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool validImage(const Image& img) {
  return !img.empty() && img.pixels.size() == size_t(img.width) * size_t(img.height);
}

raster::Modulation modulationOf(Color4 c) {
  const float a = clamp01(c.a);
  auto scaled = [](float v) { return uint32_t(std::lround(v * 255.0f)); };
  return {scaled(clamp01(c.r) * a), scaled(clamp01(c.g) * a), scaled(clamp01(c.b) * a),
          scaled(a)};
}

Pixel premultiplied(Color4 c) {
  const raster::Modulation m = modulationOf(c);
  return packPixel(uint8_t(m.r), uint8_t(m.g), uint8_t(m.b), uint8_t(m.a));
}

// Resolves the draw; false when nothing can be drawn.
bool prepare(const Image& target, const ImageDraw& draw, Setup& g) {
  if (!draw.source || !validImage(*draw.source) || !validImage(target)) return false;
  const Image& src = *draw.source;
  if (src.width > kMaxSourceSide || src.height > kMaxSourceSide) return false;
  PixelRect r = draw.sourceRect;
  if (!(r.w > 0 && r.h > 0)) r = {0, 0, float(src.width), float(src.height)};
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h))
    return false;
  g.tex.pixels = src.pixels.data();
  g.tex.stride = src.width;
  g.tex.x0 = int(std::clamp(std::floor(r.x), 0.0f, float(src.width)));
  g.tex.y0 = int(std::clamp(std::floor(r.y), 0.0f, float(src.height)));
  g.tex.x1 = int(std::clamp(std::ceil(r.x + r.w), 0.0f, float(src.width)));
  g.tex.y1 = int(std::clamp(std::ceil(r.y + r.h), 0.0f, float(src.height)));
  if (g.tex.x0 >= g.tex.x1 || g.tex.y0 >= g.tex.y1) return false;
  g.srcX = r.x;
  g.srcY = r.y;
  g.sw = r.w;
  g.sh = r.h;

  const Affine& t = draw.toTarget;
  const double a = t.a, b = t.b, c = t.c, d = t.d, tx = t.tx, ty = t.ty;
  const double det = a * d - b * c;
  if (!std::isfinite(det) || det == 0 || !std::isfinite(tx) || !std::isfinite(ty)) return false;
  g.ia = d / det;
  g.ib = -b / det;
  g.ic = -c / det;
  g.id = a / det;
  g.itx = (c * ty - d * tx) / det;
  g.ity = (b * tx - a * ty) / det;

  const double xs[4] = {tx, a * g.sw + tx, c * g.sh + tx, a * g.sw + c * g.sh + tx};
  const double ys[4] = {ty, b * g.sw + ty, d * g.sh + ty, b * g.sw + d * g.sh + ty};
  const IntRect clip = clipToTarget(target, draw.clip);
  const auto [xmin, xmax] = std::minmax_element(xs, xs + 4);
  const auto [ymin, ymax] = std::minmax_element(ys, ys + 4);
  auto within = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
  g.x0 = within(std::floor(*xmin), clip.x, clip.x + clip.w);
  g.x1 = within(std::ceil(*xmax), clip.x, clip.x + clip.w);
  g.y0 = within(std::floor(*ymin), clip.y, clip.y + clip.h);
  g.y1 = within(std::ceil(*ymax), clip.y, clip.y + clip.h);
  if (g.x0 >= g.x1 || g.y0 >= g.y1) return false;

  g.mod = modulationOf(draw.color);
  g.blend = draw.blend;
  // A transparent draw with the normal blend changes nothing.
  if (g.mod.a == 0 && g.blend == BlendFunc::normal()) return false;
  return true;
}

bool isInteger(double v) { return v == std::floor(v) && std::fabs(v) < 1e6; }

// The exact-copy case: no scale, no rotation, whole-pixel position, and a source rect of
// whole pixels inside the picture, so every sample is one texel.
bool isUnscaled(const ImageDraw& draw, const Setup& g) {
  const Affine& t = draw.toTarget;
  return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && isInteger(t.tx) && isInteger(t.ty) &&
         isInteger(g.srcX) && isInteger(g.srcY) && isInteger(g.sw) && isInteger(g.sh) &&
         g.srcX == g.tex.x0 && g.srcY == g.tex.y0 && g.srcX + g.sw == g.tex.x1 &&
         g.srcY + g.sh == g.tex.y1;
}

}  // namespace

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
  if (!factor(src, f.src) || !factor(dst, f.dst)) return normal();
  return f;
}

void drawImage(Image& target, const ImageDraw& draw) { drawImage(target, draw, RasterPath::Auto); }

void drawImage(Image& target, const ImageDraw& draw, RasterPath path) {
  Setup g;
  if (!prepare(target, draw, g)) return;
  const Affine& t = draw.toTarget;
  if (path == RasterPath::Auto && isUnscaled(draw, g))
    drawUnscaled(target, g, int(t.tx), int(t.ty));
  else if (path == RasterPath::Auto && t.b == 0 && t.c == 0)
    drawAxisAligned(target, g);
  else
    drawAffine(target, g);
}

void fillRect(Image& target, IntRect rect, Color4 color, BlendFunc blend) {
  if (!validImage(target) || rect.empty()) return;
  const IntRect r = clipToTarget(target, rect);
  if (r.empty()) return;
  Pixel buf[kChunk];
  std::fill(buf, buf + kChunk, premultiplied(color));
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; x += kChunk)
      raster::blendSpan(&target.at(x, y), buf, std::min(kChunk, r.x + r.w - x), blend);
}

void clearImage(Image& target, Color4 color) {
  std::fill(target.pixels.begin(), target.pixels.end(), premultiplied(color));
}

}  // namespace eng
