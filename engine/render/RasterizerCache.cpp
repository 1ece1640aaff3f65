#include "engine/render/RasterizerCache.h"

#include <algorithm>

#include "engine/render/RasterizerDraw.h"

namespace eng {

namespace raster {
namespace {

// The one resampled copy kept alive; draws in flight hold theirs too.
std::shared_ptr<const ResampledCopy>& keptCopy() {
  static std::shared_ptr<const ResampledCopy> kept;
  return kept;
}

// A copy is worth its memory for a picture filling a large window, not beyond.
constexpr int64_t kMaxCopyPixels = int64_t(3840) * 2160;

ResampleKey keyOf(const PreparedDraw& g) {
  return {float(g.srcX), float(g.srcY), float(g.sw), float(g.sh),
          g.scaleX,      g.scaleY,      g.phaseX,    g.phaseY};
}

// Samples every pixel of the quad, as drawAxisAligned samples the ones it draws.
std::shared_ptr<const ResampledCopy> resample(const PreparedDraw& g, const ResampleKey& key) {
  int kLo = 0, kHi = 0, jLo = 0, jHi = 0;
  coveredRange(g.scaleX, g.phaseX, g.sw, kLo, kHi);
  coveredRange(g.scaleY, g.phaseY, g.sh, jLo, jHi);
  if (kLo >= kHi || jLo >= jHi || int64_t(kHi - kLo) * (jHi - jLo) > kMaxCopyPixels) return nullptr;
  auto copy = std::make_shared<ResampledCopy>();
  copy->key = key;
  copy->k0 = kLo;
  copy->j0 = jLo;
  copy->image = Image(kHi - kLo, jHi - jLo);
  std::vector<ColumnTap> taps(size_t(kHi - kLo));
  for (int k = kLo; k < kHi; ++k) {
    ColumnTap& c = taps[size_t(k - kLo)];
    tap(g.srcX + axisCoordinate(k, g.phaseX, g.scaleX), g.tex.x0, g.tex.x1 - 1, c.x0, c.x1, c.fx);
  }
  for (int j = jLo; j < jHi; ++j) {
    int32_t r0 = 0, r1 = 0;
    uint32_t fy = 0;
    tap(g.srcY + axisCoordinate(j, g.phaseY, g.scaleY), g.tex.y0, g.tex.y1 - 1, r0, r1, fy);
    Pixel* out = &copy->image.at(0, j - jLo);
    fetchAxisAligned(out, kHi - kLo, taps.data(), g.tex.pixels + ptrdiff_t(r0) * g.tex.stride,
                     g.tex.pixels + ptrdiff_t(r1) * g.tex.stride, fy);
  }
  return copy;
}

}  // namespace

// An axis-aligned draw that repeats the picture's last one turns into an unscaled draw of
// the copy: the copy's pixels are the samples the draw would take.
void useResampledCopy(PictureCache& cache, PreparedDraw& g) {
  const ResampleKey key = keyOf(g);
  std::shared_ptr<const ResampledCopy> current = cache.copy.lock();
  if (!(current && current->key == key)) {
    const bool repeated = cache.lastKey == key;
    cache.lastKey = key;
    if (current && keptCopy() == current) keptCopy().reset();
    cache.copy.reset();
    if (!repeated) return;
    keptCopy().reset();  // before making the next, so that two never coexist here
    current = resample(g, key);
    if (!current) return;
    keptCopy() = current;
    cache.copy = current;
  }
  const ResampledCopy& copy = *current;
  g.copy = current;
  g.path = DrawPath::Unscaled;
  g.tex = {copy.image.pixels.data(), copy.image.width, 0, 0, copy.image.width, copy.image.height};
  g.tx = g.wholeX + copy.k0;
  g.ty = g.wholeY + copy.j0;
}

bool isOpaque(PictureCache& cache, const Texels& tex) {
  if (cache.opaque >= 0 && cache.opaqueX0 == tex.x0 && cache.opaqueY0 == tex.y0 &&
      cache.opaqueX1 == tex.x1 && cache.opaqueY1 == tex.y1)
    return cache.opaque == 1;
  bool opaque = true;
  for (int y = tex.y0; y < tex.y1 && opaque; ++y) {
    const Pixel* row = tex.pixels + ptrdiff_t(y) * tex.stride;
    opaque = std::all_of(row + tex.x0, row + tex.x1, [](Pixel p) { return p >> 24 == 255; });
  }
  cache.opaqueX0 = tex.x0;
  cache.opaqueY0 = tex.y0;
  cache.opaqueX1 = tex.x1;
  cache.opaqueY1 = tex.y1;
  cache.opaque = opaque;
  return opaque;
}

}  // namespace raster

PictureCache::~PictureCache() {
  if (auto mine = copy.lock(); mine && raster::keptCopy() == mine) raster::keptCopy().reset();
}

size_t PictureCache::bytes() const {
  const auto mine = copy.lock();
  return mine ? mine->image.pixels.size() * sizeof(Pixel) : 0;
}

}  // namespace eng
