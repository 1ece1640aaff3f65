#include "engine/render/RasterizerCache.h"

#include <algorithm>

#include "engine/render/RasterizerDraw.h"

namespace eng {

namespace raster {
namespace {

// The one resampled copy kept alive between frames, and the frame it was last drawn in;
// draws in flight hold theirs too. `newest` sees the copy while anything holds it.
struct KeptCopy {
  std::shared_ptr<const ResampledCopy> copy;
  std::weak_ptr<const ResampledCopy> newest;
  uint64_t lastUse = 0;
};
KeptCopy& kept() {
  static KeptCopy k;
  return k;
}
uint64_t& frameNumber() {
  static uint64_t n = 0;
  return n;
}

// How many frames in a row (counting this one) the picture has been drawn at `key`.
int countFrame(PictureCache& cache, const ResampleKey& key) {
  const uint64_t now = frameNumber();
  if (cache.lastKey == key && cache.framesInARow > 0) {
    if (cache.lastFrame != now)
      cache.framesInARow = now - cache.lastFrame <= kFramesApart ? cache.framesInARow + 1 : 1;
  } else {
    cache.framesInARow = 1;
  }
  cache.lastKey = key;
  cache.lastFrame = now;
  return cache.framesInARow;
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

void beginCacheFrame() {
  KeptCopy& k = kept();
  ++frameNumber();
  if (k.copy && frameNumber() - k.lastUse > kFramesApart) k.copy.reset();
}

// An axis-aligned draw that the picture has kept drawing turns into an unscaled draw of the
// copy: the copy's pixels are the samples the draw would take.
void useResampledCopy(PictureCache& cache, PreparedDraw& g) {
  const ResampleKey key = keyOf(g);
  KeptCopy& k = kept();
  std::shared_ptr<const ResampledCopy> current = cache.copy.lock();
  if (current && !(current->key == key)) {
    if (k.copy == current) k.copy.reset();
    cache.copy.reset();
    current.reset();
  }
  if (!current) {
    if (countFrame(cache, key) < kFramesBeforeCopy || !k.newest.expired()) return;
    current = resample(g, key);
    if (!current) return;
    k.copy = current;
    k.newest = current;
    cache.copy = current;
  }
  if (k.copy == current) k.lastUse = frameNumber();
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
  if (auto mine = copy.lock(); mine && raster::kept().copy == mine) raster::kept().copy.reset();
}

size_t PictureCache::bytes() const {
  const auto mine = copy.lock();
  return mine ? mine->image.pixels.size() * sizeof(Pixel) : 0;
}

}  // namespace eng
