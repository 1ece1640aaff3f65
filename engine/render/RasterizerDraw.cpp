#include "engine/render/RasterizerDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RasterizerKernels.h"

namespace eng::raster {

// Defined in RasterizerCache.cpp.
void useResampledCopy(PictureCache& cache, PreparedDraw& g, int64_t targetPixels);
bool isOpaque(PictureCache& cache, const Texels& tex);

namespace {

// Fixed-point source coordinates are 16.16 in an int32, which bounds the pictures we sample.
constexpr int kMaxSourceSide = 16384;
// Beyond this the whole-pixel split of a translation is not worth having; such draws take
// the general path, which copes with any finite numbers.
constexpr double kMaxAxisTranslation = 1 << 24;
constexpr int64_t kMinCoverPixels = 256 * 256;

// floor and ceil without a call into the maths library (the x86-64 baseline has no rounding
// instruction), which every draw's set-up makes a dozen of. Same values as std::floor and
// std::ceil, NaN and infinities included; only a zero's sign may differ.
inline double floorOf(double v) {
  if (!(std::fabs(v) < 4503599627370496.0)) return v;  // 2^52 and beyond are whole already
  const double t = double(int64_t(v));
  return t > v ? t - 1 : t;
}
inline double ceilOf(double v) { return -floorOf(-v); }

float clamp01(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }  // NaN → 0

int32_t toFixed(double v) {
  return int32_t(std::lround(std::clamp(v, -32768.0, 32767.0) * 65536.0));
}

double uAt(const PreparedDraw& g, int px, double cy) { return g.ia * (px + 0.5) + g.ic * cy + g.itx; }
double vAt(const PreparedDraw& g, int px, double cy) { return g.ib * (px + 0.5) + g.id * cy + g.ity; }

// A pixel is drawn when its centre maps into [0, w) × [0, h): half-open, so quads that share
// an edge neither overlap nor leave a gap.
bool inside(const PreparedDraw& g, int px, double cy) {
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
bool rowSpan(const PreparedDraw& g, int py, int& lo, int& hi) {
  const double cy = py + 0.5;
  double xl = g.x0 + 0.5, xh = g.x1 + 0.5;  // pixel centres, x + 0.5
  narrow(g.ic * cy + g.itx, g.ia, g.sw, xl, xh);
  narrow(g.id * cy + g.ity, g.ib, g.sh, xl, xh);
  if (!(xl < xh)) xh = xl;
  lo = int(std::clamp(ceilOf(xl - 0.5), double(g.x0), double(g.x1)));
  hi = int(std::clamp(ceilOf(xh - 0.5), double(lo), double(g.x1)));
  while (lo < hi && !inside(g, lo, cy)) ++lo;
  while (lo > g.x0 && inside(g, lo - 1, cy)) --lo;
  if (hi < lo) hi = lo;
  while (hi > lo && !inside(g, hi - 1, cy)) --hi;
  while (hi < g.x1 && inside(g, hi, cy)) ++hi;
  return lo < hi;
}

// Rows of a draw lie a whole target row apart, which the hardware does not guess; asking for
// a row a few ahead hides most of the wait for the target's memory. Rows of a few cache
// lines (glyphs, small sprites) gain less than the asking costs.
constexpr int kPrefetchRows = 3;
// Unscaled draws narrower than this go through the rectangle kernel, without prefetching.
constexpr int kMaxRectWidth = 64;
constexpr int kMinPrefetchWidth = 16;
inline void prefetchRow(Image& target, int py, int lo, int hi) {
  const Pixel* row = &target.at(0, py);
  for (int x = lo; x < hi; x += 16) __builtin_prefetch(row + x, 1);
  __builtin_prefetch(row + hi - 1, 1);
}

// One row's samples into the target, through the kernel chosen for the draw.
inline void blendRow(const PreparedDraw& g, Pixel* dst, const Pixel* src, int n, Pixel* buf) {
  if (g.over) return g.over(dst, src, n);
  if (g.modulateOver) return g.modulateOver(dst, src, n, g.mod);
  modulateBlendSpan(dst, src, n, g.mod, g.blend, buf);
}

// (a) Unscaled, axis-aligned, integer translation: the source rows are the samples.
void drawUnscaled(Image& target, const PreparedDraw& g, int rowLo, int rowHi) {
  const int sx = g.tex.x0, sy = g.tex.y0;
  const int lo = g.x0, hi = g.x1;
  const int top = std::max(g.y0, rowLo), bottom = std::min(g.y1, rowHi);
  Pixel buf[kChunk];
  // (A copy runs through memory at a pace the hardware foresees; asking ahead only slows it.)
  const bool prefetch = hi - lo >= kMinPrefetchWidth && g.over != kernels().copy;
  const Pixel* src = g.tex.pixels + ptrdiff_t(sy + top - g.ty) * g.tex.stride + (sx + lo - g.tx);
  Pixel* dst = &target.at(0, top) + lo;
  if (g.overRect && top < bottom) {
    // Narrow draws one after another take their rows top down and bottom up in turn, so that
    // each starts on the rows the last one ended on, still in the cache. (Where rows lie a
    // multiple of 4 KiB apart, a glyph's rows compete for a few of the cache's sets.)
    static thread_local bool upward = false;
    upward = !upward;
    const ptrdiff_t last = bottom - top - 1, ds = target.width, ss = g.tex.stride;
    const Modulation* m = g.modulateOver ? &g.mod : nullptr;
    if (upward) return g.overRect(dst + last * ds, -ds, src + last * ss, -ss, hi - lo, bottom - top, m);
    return g.overRect(dst, ds, src, ss, hi - lo, bottom - top, m);
  }
  for (int py = top; py < bottom; ++py, src += g.tex.stride, dst += target.width) {
    if (prefetch && py + kPrefetchRows < bottom) prefetchRow(target, py + kPrefetchRows, lo, hi);
    blendRow(g, dst, src, hi - lo, buf);
  }
}

// (b) Axis-aligned with any scale or flip: u depends on the column only and v on the row
// only, so the horizontal taps are worked out once per band.
void drawAxisAligned(Image& target, const PreparedDraw& g, int rowLo, int rowHi) {
  const int top = std::max(g.y0, rowLo), bottom = std::min(g.y1, rowHi);
  if (top >= bottom) return;
  std::vector<ColumnTap> taps(size_t(g.x1 - g.x0));
  for (int px = g.x0; px < g.x1; ++px) {
    ColumnTap& c = taps[size_t(px - g.x0)];
    tap(g.srcX + axisCoordinate(px - g.wholeX, g.phaseX, g.scaleX), g.tex.x0, g.tex.x1 - 1, c.x0,
        c.x1, c.fx);
  }
  Pixel buf[kChunk], mod[kChunk];
  for (int py = top; py < bottom; ++py) {
    int32_t r0 = 0, r1 = 0;
    uint32_t fy = 0;
    tap(g.srcY + axisCoordinate(py - g.wholeY, g.phaseY, g.scaleY), g.tex.y0, g.tex.y1 - 1, r0, r1,
        fy);
    const Pixel* row0 = g.tex.pixels + ptrdiff_t(r0) * g.tex.stride;
    const Pixel* row1 = g.tex.pixels + ptrdiff_t(r1) * g.tex.stride;
    Pixel* dst = &target.at(0, py);
    if (g.x1 - g.x0 >= kMinPrefetchWidth && py + kPrefetchRows < bottom)
      prefetchRow(target, py + kPrefetchRows, g.x0, g.x1);
    for (int x = g.x0; x < g.x1; x += kChunk) {
      const int n = std::min(kChunk, g.x1 - x);
      fetchAxisAligned(buf, n, taps.data() + (x - g.x0), row0, row1, fy);
      blendRow(g, dst + x, buf, n, mod);
    }
  }
}

// (c) Any affine transform: per row, the covered run, then samples stepped in fixed point
// from a start recomputed in double for every chunk.
void drawAffine(Image& target, const PreparedDraw& g, int rowLo, int rowHi) {
  const int32_t ds = toFixed(g.ia), dt = toFixed(g.ib);
  Pixel buf[kChunk], mod[kChunk];
  for (int py = std::max(g.y0, rowLo); py < std::min(g.y1, rowHi); ++py) {
    int lo = 0, hi = 0;
    if (!rowSpan(g, py, lo, hi)) continue;
    const double cy = py + 0.5;
    Pixel* dst = &target.at(0, py);
    for (int x = lo; x < hi; x += kChunk) {
      const int n = std::min(kChunk, hi - x);
      const FixedPoint start{toFixed(g.srcX + uAt(g, x, cy) - 0.5),
                             toFixed(g.srcY + vAt(g, x, cy) - 0.5)};
      fetchAffine(buf, n, g.tex, start, ds, dt);
      blendRow(g, dst + x, buf, n, mod);
    }
  }
}

// Narrows the box to the quad's pixels for the two axis-aligned paths: there every pixel of
// the box is drawn.
bool setUpAxisAligned(const Affine& t, PreparedDraw& g) {
  if (std::fabs(t.tx) > kMaxAxisTranslation || std::fabs(t.ty) > kMaxAxisTranslation) return false;
  g.wholeX = int(floorOf(t.tx));
  g.wholeY = int(floorOf(t.ty));
  g.phaseX = t.tx - g.wholeX;
  g.phaseY = t.ty - g.wholeY;
  g.scaleX = t.a;
  g.scaleY = t.d;
  int kLo = 0, kHi = 0, jLo = 0, jHi = 0;
  coveredRange(g.scaleX, g.phaseX, g.sw, kLo, kHi);
  coveredRange(g.scaleY, g.phaseY, g.sh, jLo, jHi);
  g.x0 = std::max(g.x0, g.wholeX + kLo);
  g.x1 = std::min(g.x1, g.wholeX + kHi);
  g.y0 = std::max(g.y0, g.wholeY + jLo);
  g.y1 = std::min(g.y1, g.wholeY + jHi);
  return true;
}

bool blendKeepsOpaque(BlendFunc b) {
  return b == BlendFunc::normal() ||
         b == BlendFunc{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
}

}  // namespace

void coveredRange(double scale, double phase, double extent, int& lo, int& hi) {
  // Centres k + ½ − phase in [0, scale × extent) (or its mirror when flipped).
  const double reach = scale * extent;
  const double e0 = std::min(0.0, reach) + phase - 0.5, e1 = std::max(0.0, reach) + phase - 0.5;
  constexpr double kLimit = 1 << 30;
  lo = int(std::clamp(ceilOf(e0), -kLimit, kLimit));
  hi = int(std::clamp(ceilOf(e1), double(lo), kLimit));
  auto in = [&](int k) {
    const double u = axisCoordinate(k, phase, scale);
    return u >= 0 && u < extent;
  };
  while (lo < hi && !in(lo)) ++lo;
  while (in(lo - 1)) --lo;
  while (hi > lo && !in(hi - 1)) --hi;
  while (in(hi)) ++hi;
}

void tap(double p, int first, int last, int32_t& i0, int32_t& i1, uint32_t& f) {
  const int32_t fixed = toFixed(p - 0.5);
  const int i = fixed >> 16;
  i0 = std::clamp(i, first, last);
  i1 = std::clamp(i + 1, first, last);
  f = uint32_t(fixed >> 8) & 0xff;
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

Modulation modulationOf(Color4 c) {
  if (c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1) return {};  // most draws
  const float a = clamp01(c.a);
  auto scaled = [](float v) { return uint32_t(std::lround(v * 255.0f)); };
  return {scaled(clamp01(c.r) * a), scaled(clamp01(c.g) * a), scaled(clamp01(c.b) * a),
          scaled(a)};
}

namespace {

// What every path decides last: whether the draw hides what is under it, the resampled
// copy, and the kernels.
void finishDraw(const Image& target, const ImageDraw& draw, PreparedDraw& g) {
  // Only large draws can hide what is under them; small ones are not worth the check.
  g.opaqueCover = g.path != DrawPath::Affine && g.mod.a == 255 && blendKeepsOpaque(g.blend) &&
                  int64_t(g.x1 - g.x0) * (g.y1 - g.y0) >= kMinCoverPixels && draw.cache &&
                  isOpaque(*draw.cache, g.tex);
  if (g.path == DrawPath::AxisAligned && draw.cache)
    useResampledCopy(*draw.cache, g, int64_t(target.width) * target.height);
  if (g.blend == BlendFunc::normal()) {
    // Opaque texels over anything are the texels: a row of them is a copy.
    const bool copies = g.opaqueCover && g.path == DrawPath::Unscaled;
    if (g.mod.identity()) g.over = copies ? kernels().copy : kernels().over;
    else g.modulateOver = kernels().modulateOver;
    if (!copies && g.path == DrawPath::Unscaled && g.x1 - g.x0 < kMaxRectWidth) g.overRect = kernels().overRect;
  }
}

// v as an int, when it is a whole number well inside int's range.
bool wholeNumber(double v, int& out) {
  if (!(std::fabs(v) < 1e6)) return false;
  out = int(v);
  return double(out) == v;
}

// The exact-copy case, the unscaled path: no scale, no rotation, a whole-pixel position and
// a source rect of whole pixels inside the picture, so every sample is one texel. Glyphs
// and most sprites. Their set-up needs none of the general one's corners, roundings and
// inverse. False, with nothing decided, for every other draw.
bool prepareMovedByWholePixels(const Image& target, const ImageDraw& draw, const PixelRect& r,
                               PreparedDraw& g, bool& draws) {
  const Affine& t = draw.toTarget;
  if (!(t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1)) return false;
  const Image& src = *draw.source;
  int tx = 0, ty = 0, x = 0, y = 0, w = 0, h = 0;
  if (!wholeNumber(t.tx, tx) || !wholeNumber(t.ty, ty) || !wholeNumber(r.x, x) || !wholeNumber(r.y, y) ||
      !wholeNumber(r.w, w) || !wholeNumber(r.h, h) || x < 0 || y < 0 || w <= 0 || h <= 0 ||
      x + w > src.width || y + h > src.height)
    return false;
  draws = false;
  const IntRect clip = clipToTarget(target, draw.clip);
  g.x0 = std::max(tx, clip.x);
  g.x1 = std::min(tx + w, clip.x + clip.w);
  g.y0 = std::max(ty, clip.y);
  g.y1 = std::min(ty + h, clip.y + clip.h);
  if (g.x0 >= g.x1 || g.y0 >= g.y1) return true;
  g.mod = modulationOf(draw.color);
  g.blend = draw.blend;
  if (g.mod.a == 0 && g.blend == BlendFunc::normal()) return true;
  g.path = DrawPath::Unscaled;
  g.tex = {src.pixels.data(), src.width, x, y, x + w, y + h};
  g.srcX = x, g.srcY = y, g.sw = w, g.sh = h;
  g.ia = 1, g.ib = 0, g.ic = 0, g.id = 1, g.itx = -double(tx), g.ity = -double(ty);
  g.tx = tx, g.ty = ty;
  finishDraw(target, draw, g);
  draws = true;
  return true;
}

}  // namespace

bool prepareDraw(const Image& target, const ImageDraw& draw, RasterPath path, PreparedDraw& g) {
  // `g` may be a record of an earlier draw: what a path does not always set starts empty.
  g.over = nullptr;
  g.modulateOver = nullptr;
  g.overRect = nullptr;
  g.copy.reset();
  if (!draw.source || !validImage(*draw.source) || !validImage(target)) return false;
  const Image& src = *draw.source;
  if (src.width > kMaxSourceSide || src.height > kMaxSourceSide) return false;
  PixelRect r = draw.sourceRect;
  if (!(r.w > 0 && r.h > 0)) r = {0, 0, float(src.width), float(src.height)};
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h))
    return false;
  if (bool draws = false; path == RasterPath::Auto && prepareMovedByWholePixels(target, draw, r, g, draws))
    return draws;
  g.sw = r.w;
  g.sh = r.h;

  // The box first: most draws that miss the target or clip stop here.
  const Affine& t = draw.toTarget;
  const double a = t.a, b = t.b, c = t.c, d = t.d, tx = t.tx, ty = t.ty;
  const double xs[4] = {tx, a * g.sw + tx, c * g.sh + tx, a * g.sw + c * g.sh + tx};
  const double ys[4] = {ty, b * g.sw + ty, d * g.sh + ty, b * g.sw + d * g.sh + ty};
  const double xmin = *std::min_element(xs, xs + 4), xmax = *std::max_element(xs, xs + 4);
  const double ymin = *std::min_element(ys, ys + 4), ymax = *std::max_element(ys, ys + 4);
  const IntRect clip = clipToTarget(target, draw.clip);
  // A non-finite transform gives NaN corners: they land on `lo`, which leaves the box empty.
  auto within = [](double v, int lo, int hi) { return v >= lo ? (v <= hi ? int(v) : hi) : lo; };
  g.x0 = within(floorOf(xmin), clip.x, clip.x + clip.w);
  g.x1 = within(ceilOf(xmax), clip.x, clip.x + clip.w);
  g.y0 = within(floorOf(ymin), clip.y, clip.y + clip.h);
  g.y1 = within(ceilOf(ymax), clip.y, clip.y + clip.h);
  if (g.x0 >= g.x1 || g.y0 >= g.y1) return false;

  g.mod = modulationOf(draw.color);
  g.blend = draw.blend;
  // A transparent draw with the normal blend changes nothing.
  if (g.mod.a == 0 && g.blend == BlendFunc::normal()) return false;

  const double det = a * d - b * c;
  if (!std::isfinite(det) || det == 0 || !std::isfinite(tx) || !std::isfinite(ty)) return false;
  g.tex.pixels = src.pixels.data();
  g.tex.stride = src.width;
  g.tex.x0 = int(std::clamp(floorOf(r.x), 0.0, double(src.width)));
  g.tex.y0 = int(std::clamp(floorOf(r.y), 0.0, double(src.height)));
  g.tex.x1 = int(std::clamp(ceilOf(r.x + r.w), 0.0, double(src.width)));
  g.tex.y1 = int(std::clamp(ceilOf(r.y + r.h), 0.0, double(src.height)));
  if (g.tex.x0 >= g.tex.x1 || g.tex.y0 >= g.tex.y1) return false;
  g.srcX = r.x;
  g.srcY = r.y;
  g.ia = d / det;
  g.ib = -b / det;
  g.ic = -c / det;
  g.id = a / det;
  g.itx = (c * ty - d * tx) / det;
  g.ity = (b * tx - a * ty) / det;

  // (Draws of the unscaled path were resolved above, by prepareMovedByWholePixels.)
  if (path == RasterPath::Auto && b == 0 && c == 0 && setUpAxisAligned(t, g)) {
    g.path = DrawPath::AxisAligned;
  } else {
    g.path = DrawPath::Affine;
  }
  if (g.x0 >= g.x1 || g.y0 >= g.y1) return false;
  finishDraw(target, draw, g);
  return true;
}

void drawRows(Image& target, const PreparedDraw& g, int rowLo, int rowHi) {
  switch (g.path) {
    case DrawPath::Unscaled: return drawUnscaled(target, g, rowLo, rowHi);
    case DrawPath::AxisAligned: return drawAxisAligned(target, g, rowLo, rowHi);
    case DrawPath::Affine: return drawAffine(target, g, rowLo, rowHi);
  }
}

}  // namespace eng::raster
