#include "engine/render/gl/GlQuad.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {
namespace {

float clamp01(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }  // NaN → 0

bool finite(const PixelRect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

void setColor(QuadVertex& v, const uint8_t c[4]) {
  v.r = c[0];
  v.g = c[1];
  v.b = c[2];
  v.a = c[3];
}

// The pixels [lo, hi) along one axis whose centres k + ½ map into [0, w) through
// k1 (k + ½) + k0, decided with the rasterizer's own arithmetic so that ties (a centre
// exactly on an edge) fall the same way. `e0`, `e1` bound the edges' positions.
void coveredRange(double k1, double k0, double w, double e0, double e1, int& lo, int& hi) {
  auto inside = [&](double k) {
    const double u = k1 * (k + 0.5) + k0;
    return u >= 0 && u < w;
  };
  const double first = std::clamp(std::ceil(std::min(e0, e1) - 0.5), -1e7, 1e7);
  const double last = std::clamp(std::ceil(std::max(e0, e1) - 0.5), first, 1e7);
  double a = first, b = last;
  while (a < b && !inside(a)) ++a;
  while (inside(a - 1)) --a;
  while (b > a && !inside(b - 1)) --b;
  while (inside(b)) ++b;
  lo = int(a);
  hi = int(b);
}

// An unrotated quad becomes exactly the pixels the rasterizer covers, so that its edges fall
// between pixel centres and the shader needs no coverage test.
bool axisAlignedQuad(const Affine& m, double det, const PixelRect& r, QuadVertex out[4]) {
  // The inverse as the rasterizer computes it (b = c = 0 drop out exactly).
  const double ia = double(m.d) / det, id = double(m.a) / det;
  const double itx = (double(m.c) * m.ty - double(m.d) * m.tx) / det;
  const double ity = (double(m.b) * m.tx - double(m.a) * m.ty) / det;
  int x0, x1, y0, y1;
  coveredRange(ia, itx, r.w, m.tx, double(m.a) * r.w + m.tx, x0, x1);
  coveredRange(id, ity, r.h, m.ty, double(m.d) * r.h + m.ty, y0, y1);
  if (x0 >= x1 || y0 >= y1) return false;
  for (int i = 0; i < 4; ++i) {
    const double x = (i & 1) ? x1 : x0, y = (i >> 1) ? y1 : y0;
    QuadVertex& q = out[i];
    q.x = float(x);
    q.y = float(y);
    q.s = float(r.x + (ia * x + itx));
    q.t = float(r.y + (id * y + ity));
    q.left = q.top = -1e9f;
    q.right = q.bottom = 1e9f;
  }
  return true;
}

// Any other quad, widened by one target pixel on every side, in source units (moving an edge
// by du moves it |det| du / |other axis| pixels); the shader's test trims it back.
void generalQuad(const Affine& m, double det, const PixelRect& r, QuadVertex out[4]) {
  const double du = std::hypot(double(m.c), double(m.d)) / std::fabs(det);
  const double dv = std::hypot(double(m.a), double(m.b)) / std::fabs(det);
  const double us[2] = {-du, r.w + du}, vs[2] = {-dv, r.h + dv};
  for (int i = 0; i < 4; ++i) {
    const double u = us[i & 1], v = vs[i >> 1];
    QuadVertex& q = out[i];
    q.x = float(m.a * u + m.c * v + m.tx);
    q.y = float(m.b * u + m.d * v + m.ty);
    q.s = float(r.x + u);
    q.t = float(r.y + v);
    q.left = r.x;
    q.top = r.y;
    q.right = r.x + r.w;
    q.bottom = r.y + r.h;
  }
}

}  // namespace

void premultiplied(Color4 color, uint8_t out[4]) {
  const float a = clamp01(color.a);
  auto scaled = [](float v) { return uint8_t(std::lround(v * 255.0f)); };
  out[0] = scaled(clamp01(color.r) * a);
  out[1] = scaled(clamp01(color.g) * a);
  out[2] = scaled(clamp01(color.b) * a);
  out[3] = scaled(a);
}

IntRect clipOnTarget(IntRect clip, int targetWidth, int targetHeight) {
  if (clip.empty()) return {0, 0, targetWidth, targetHeight};
  const int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
  const int x1 = int(std::min<int64_t>(int64_t(clip.x) + clip.w, targetWidth));
  const int y1 = int(std::min<int64_t>(int64_t(clip.y) + clip.h, targetHeight));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool quadOf(const ImageDraw& draw, int targetWidth, int targetHeight, QuadVertex out[4],
            IntRect& scissor) {
  const Image* src = draw.source;
  if (!src || src->empty() || src->pixels.size() != size_t(src->width) * size_t(src->height))
    return false;
  if (src->width > kMaxSourceSide || src->height > kMaxSourceSide) return false;
  PixelRect r = draw.sourceRect;
  if (!(r.w > 0 && r.h > 0)) r = {0, 0, float(src->width), float(src->height)};
  if (!finite(r)) return false;
  // The texels the rasterizer may read, as in its setup.
  const float tx0 = std::clamp(std::floor(r.x), 0.0f, float(src->width));
  const float ty0 = std::clamp(std::floor(r.y), 0.0f, float(src->height));
  const float tx1 = std::clamp(std::ceil(r.x + r.w), 0.0f, float(src->width));
  const float ty1 = std::clamp(std::ceil(r.y + r.h), 0.0f, float(src->height));
  if (tx0 >= tx1 || ty0 >= ty1) return false;

  const Affine& m = draw.toTarget;
  const double det = double(m.a) * m.d - double(m.b) * m.c;
  if (!std::isfinite(det) || det == 0 || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return false;
  uint8_t color[4];
  premultiplied(draw.color, color);
  if (color[3] == 0 && draw.blend == BlendFunc::normal()) return false;
  scissor = clipOnTarget(draw.clip, targetWidth, targetHeight);
  if (scissor.empty()) return false;

  if (m.b == 0 && m.c == 0) {
    if (!axisAlignedQuad(m, det, r, out)) return false;
  } else {
    generalQuad(m, det, r, out);
  }
  for (int i = 0; i < 4; ++i) {
    QuadVertex& q = out[i];
    q.minS = tx0 + 0.5f;
    q.minT = ty0 + 0.5f;
    q.maxS = tx1 - 0.5f;
    q.maxT = ty1 - 0.5f;
    setColor(q, color);
  }
  return true;
}

void fillQuad(IntRect rect, Color4 color, QuadVertex out[4]) {
  uint8_t c[4];
  premultiplied(color, c);
  for (int i = 0; i < 4; ++i) {
    QuadVertex& q = out[i];
    q.x = float(rect.x + ((i & 1) ? rect.w : 0));
    q.y = float(rect.y + ((i >> 1) ? rect.h : 0));
    q.s = q.t = 0.5f;
    q.left = q.top = 0;
    q.right = q.bottom = 1;
    q.minS = q.minT = q.maxS = q.maxT = 0.5f;
    setColor(q, c);
  }
}

}  // namespace eng::gl
