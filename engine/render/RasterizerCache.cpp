#include "engine/render/RasterizerCache.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/render/RasterizerDraw.h"

namespace eng {

namespace raster {
namespace {

// The resampled copies kept alive between frames, each with the frame it was last drawn in,
// and the bytes they take together. Draws in flight hold their copies too, but only copies
// drawn in the current frame can be in flight, and those are never dropped.
struct Kept {
  std::shared_ptr<const ResampledCopy> copy;
  uint64_t lastUse = 0;
};
struct KeptCopies {
  std::mutex mutex;  // a picture (and so its copy) may be dropped on any thread
  std::vector<Kept> copies;
  size_t bytes = 0;
};
KeptCopies& kept() {
  static KeptCopies k;
  return k;
}
size_t bytesOf(const ResampledCopy& c) { return c.image.pixels.size() * sizeof(Pixel); }

void forget(KeptCopies& k, const ResampledCopy* copy) {
  auto it = std::find_if(k.copies.begin(), k.copies.end(),
                         [&](const Kept& e) { return e.copy.get() == copy; });
  if (it == k.copies.end()) return;
  k.bytes -= bytesOf(*it->copy);
  k.copies.erase(it);
}

// Drops copies not drawn in frame `now`, least recently drawn first, until `bytes` more fit
// in `budget`; false when they cannot.
bool makeRoom(KeptCopies& k, size_t bytes, size_t budget, uint64_t now) {
  if (bytes > budget) return false;
  while (k.bytes + bytes > budget) {
    auto oldest = k.copies.end();
    for (auto it = k.copies.begin(); it != k.copies.end(); ++it)
      if (it->lastUse < now && (oldest == k.copies.end() || it->lastUse < oldest->lastUse)) oldest = it;
    if (oldest == k.copies.end()) return false;
    k.bytes -= bytesOf(*oldest->copy);
    k.copies.erase(oldest);
  }
  return true;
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

// The columns [kLo, kHi) and rows [jLo, jHi) of the quad; false when it has none or is too
// large to copy.
bool copyExtent(const PreparedDraw& g, int& kLo, int& kHi, int& jLo, int& jHi) {
  coveredRange(g.scaleX, g.phaseX, g.sw, kLo, kHi);
  coveredRange(g.scaleY, g.phaseY, g.sh, jLo, jHi);
  return kLo < kHi && jLo < jHi && int64_t(kHi - kLo) * (jHi - jLo) <= kMaxCopyPixels;
}

// Samples every pixel of the quad, as drawAxisAligned samples the ones it draws.
std::shared_ptr<const ResampledCopy> resample(const PreparedDraw& g, const ResampleKey& key,
                                              int kLo, int kHi, int jLo, int jHi) {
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

void beginCacheFrame(uint64_t gameFrame) {
  KeptCopies& k = kept();
  std::lock_guard lock(k.mutex);
  static uint64_t lastGameFrame = 0;
  uint64_t step = 1;
  if (gameFrame != 0) {
    if (lastGameFrame != 0 && gameFrame > lastGameFrame + kMaxGameFramesBetweenDraws) step = kFramesApart + 1;
    lastGameFrame = gameFrame;
  }
  const uint64_t now = frameNumber() += step;
  std::erase_if(k.copies, [&](const Kept& e) {
    const bool stale = now - e.lastUse > kFramesApart;
    if (stale) k.bytes -= bytesOf(*e.copy);
    return stale;
  });
}

size_t resampledCopyBytes() {
  KeptCopies& k = kept();
  std::lock_guard lock(k.mutex);
  return k.bytes;
}

// An axis-aligned draw that the picture has kept drawing turns into an unscaled draw of the
// copy: the copy's pixels are the samples the draw would take.
void useResampledCopy(PictureCache& cache, PreparedDraw& g, int64_t targetPixels) {
  const ResampleKey key = keyOf(g);
  KeptCopies& k = kept();
  std::lock_guard lock(k.mutex);
  const uint64_t now = frameNumber();
  std::shared_ptr<const ResampledCopy> current = cache.copy.lock();
  if (current && !(current->key == key)) {
    forget(k, current.get());
    cache.copy.reset();
    current.reset();
  }
  if (current) {
    for (Kept& e : k.copies)
      if (e.copy == current) e.lastUse = now;
  } else {
    int kLo = 0, kHi = 0, jLo = 0, jHi = 0;
    if (countFrame(cache, key) < kFramesBeforeCopy || !copyExtent(g, kLo, kHi, jLo, jHi)) return;
    const size_t bytes = size_t(kHi - kLo) * size_t(jHi - jLo) * sizeof(Pixel);
    const size_t budget = size_t(kCopyBudgetTargets * targetPixels) * sizeof(Pixel);
    if (!makeRoom(k, bytes, budget, now)) return;
    current = resample(g, key, kLo, kHi, jLo, jHi);
    k.copies.push_back({current, now});
    k.bytes += bytes;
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

PictureCache::~PictureCache() { dropCopy(); }

PictureCache& PictureCache::operator=(PictureCache&& other) noexcept {
  if (this == &other) return *this;
  dropCopy();
  lastKey = other.lastKey;
  lastFrame = other.lastFrame;
  framesInARow = other.framesInARow;
  copy = std::move(other.copy);
  opaqueX0 = other.opaqueX0;
  opaqueY0 = other.opaqueY0;
  opaqueX1 = other.opaqueX1;
  opaqueY1 = other.opaqueY1;
  opaque = other.opaque;
  return *this;
}

// Gives the copy's room in the budget back; a draw in flight keeps its pixels alive.
void PictureCache::dropCopy() {
  if (copy.expired()) return;
  raster::KeptCopies& k = raster::kept();
  std::lock_guard lock(k.mutex);
  if (auto mine = copy.lock()) raster::forget(k, mine.get());
  copy.reset();
}

size_t PictureCache::bytes() const {
  const auto mine = copy.lock();
  return mine ? mine->image.pixels.size() * sizeof(Pixel) : 0;
}

}  // namespace eng
