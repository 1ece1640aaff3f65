// Draws a frame's list in row bands. Every command is resolved once, then each band draws
// the commands that touch it, starting at the last one that overwrites the whole band with
// opaque pixels (a clear, or an opaque background): what came before could not show.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RasterizerDraw.h"
#include "engine/render/RasterizerKernels.h"
#include "engine/render/RasterizerThreads.h"

namespace eng {
namespace {

using raster::PreparedDraw;

enum class StepKind { Clear, Quad, Fill };

struct Step {
  StepKind kind = StepKind::Quad;
  PreparedDraw draw;  // Quad
  IntRect rect;       // Clear, Fill: target pixels
  Pixel pixel = 0;    // Clear, Fill
  BlendFunc blend;    // Fill
};

// What the passes after preparing need of a step, kept apart from its record: small enough
// that a band's worth stays in the cache while the band is worked out.
struct StepSpan {
  int top = 0, bottom = 0;         // the rows [top, bottom) it draws into
  int firstBand = 0, endBand = 0;  // the bands [first, end) that hold them
  // A clear, or a quad across the whole width that hides what it covers: it overwrites
  // every band its rows cover entirely.
  bool overwrites = false;
  bool overwritesBand(int bandLo, int bandHi) const { return overwrites && top <= bandLo && bottom >= bandHi; }
};

bool prepare(const Image& target, const DrawCommand& c, Step& s) {
  if (auto* clear = std::get_if<ClearTarget>(&c)) {
    s.kind = StepKind::Clear;
    s.rect = {0, 0, target.width, target.height};
    s.pixel = raster::premultiplied(clear->color);
    return true;
  }
  if (auto* fill = std::get_if<FillRect>(&c)) {
    if (fill->rect.empty()) return false;
    s.kind = StepKind::Fill;
    s.rect = raster::clipToTarget(target, fill->rect);
    s.pixel = raster::premultiplied(fill->color);
    s.blend = fill->blend;
    return !s.rect.empty();
  }
  if (auto* quad = std::get_if<DrawQuad>(&c)) {
    s.kind = StepKind::Quad;
    return raster::prepareDraw(target, quad->draw, RasterPath::Auto, s.draw);
  }
  return false;
}

void drawStep(Image& target, const Step& s, int bandLo, int bandHi) {
  const int lo = std::max(bandLo, s.rect.y), hi = std::min(bandHi, s.rect.y + s.rect.h);
  switch (s.kind) {
    case StepKind::Clear:
      if (lo < hi) raster::kernels().fill(&target.at(0, lo), size_t(hi - lo) * size_t(target.width), s.pixel);
      return;
    case StepKind::Fill:
      return raster::fillRows(target, s.rect, s.pixel, s.blend, lo, hi);
    case StepKind::Quad:
      return raster::drawRows(target, s.draw, bandLo, bandHi);
  }
}

StepSpan spanOf(const Step& s, int width) {
  StepSpan span;
  if (s.kind == StepKind::Quad) {
    span.top = s.draw.y0;
    span.bottom = s.draw.y1;
    span.overwrites = s.draw.opaqueCover && s.draw.x0 == 0 && s.draw.x1 == width;
  } else {
    span.top = s.rect.y;
    span.bottom = s.rect.y + s.rect.h;
    span.overwrites = s.kind == StepKind::Clear;
  }
  return span;
}

constexpr int64_t kStreamingTargetBytes = 4 << 20;

// Which rows of the band [bandLo, bandHi) the steps list[from, count) draw on: a count per
// row, more than zero where some step does. `counts` is the calling thread's own.
void countTouched(const StepSpan* spans, const uint32_t* list, size_t from, size_t count, int bandLo,
                  int bandHi, std::vector<int>& counts) {
  counts.assign(size_t(bandHi - bandLo) + 1, 0);
  for (size_t j = from; j < count; ++j) {
    const int lo = std::max(bandLo, spans[list[j]].top), hi = std::min(bandHi, spans[list[j]].bottom);
    if (lo >= hi) continue;
    ++counts[size_t(lo - bandLo)];
    --counts[size_t(hi - bandLo)];
  }
  for (size_t r = 1; r < counts.size(); ++r) counts[r] += counts[r - 1];
}

// Clears the band's rows to `pixel`, but for those that hold it already. Rows that a later
// step draws on are written through the caches, where that step will find them; the rest,
// on a large target, past them.
void clearBand(Image& target, Pixel pixel, const std::vector<int>& touched, int bandLo, int bandHi,
               const ClearedRows* cleared) {
  enum class Write { None, Cached, Streamed };
  // A target that fits the last-level cache is found there by the next frame: streaming
  // would only push it out.
  const bool large = int64_t(target.width) * target.height * 4 >= kStreamingTargetBytes;
  auto writeOf = [&](int row) {
    if (cleared && cleared->holds(row, pixel)) return Write::None;
    return touched[size_t(row - bandLo)] > 0 || !large ? Write::Cached : Write::Streamed;
  };
  for (int row = bandLo; row < bandHi;) {
    const Write write = writeOf(row);
    int end = row + 1;
    while (end < bandHi && writeOf(end) == write) ++end;
    const size_t n = size_t(end - row) * size_t(target.width);
    if (write == Write::Cached) raster::kernels().fill(&target.at(0, row), n, pixel);
    if (write == Write::Streamed) raster::kernels().fillStreaming(&target.at(0, row), n, pixel);
    row = end;
  }
}

// Draws one band from the steps listed for it (indices in command order), and notes in
// `cleared` (when given) which of its rows it leaves one colour.
void drawBand(Image& target, const Step* steps, const StepSpan* spans, const uint32_t* list, size_t count,
              int bandLo, int bandHi, ClearedRows* cleared) {
  size_t first = 0;
  for (size_t i = count; i-- > 0;)
    if (spans[list[i]].overwritesBand(bandLo, bandHi)) {
      first = i;
      break;
    }
  thread_local std::vector<int> touched;
  const bool clears = first < count && steps[list[first]].kind == StepKind::Clear;
  const size_t drawnFrom = clears ? first + 1 : first;
  if (clears || cleared) countTouched(spans, list, drawnFrom, count, bandLo, bandHi, touched);
  const Pixel pixel = clears ? steps[list[first]].pixel : 0;
  if (clears) clearBand(target, pixel, touched, bandLo, bandHi, cleared);
  for (size_t i = drawnFrom; i < count; ++i) drawStep(target, steps[list[i]], bandLo, bandHi);
  if (!cleared) return;
  for (int row = bandLo; row < bandHi; ++row) {
    const bool drawnOn = touched[size_t(row - bandLo)] > 0;
    if (clears) cleared->note(row, !drawnOn, pixel);
    else if (drawnOn) cleared->note(row, false, 0);
  }
}

// Bands short enough that a band's rows stay in the core's cache from the clear to the last
// draw over them; at least a few per thread so that threads finishing early find more work.
constexpr int64_t kBandBytes = 192 * 1024;
int bandRows(int width, int height, int threads) {
  const int cacheRows = int(std::clamp<int64_t>(kBandBytes / (int64_t(width) * 4), 8, height));
  const int bands = threads <= 1 ? 1 : std::clamp(threads * 3, 1, std::max(1, height / 8));
  return std::max(1, std::min(cacheRows, (height + bands - 1) / bands));
}

// The step records of a run, kept from frame to frame: a busy frame's run to hundreds of
// KiB, which fresh (or freshly zeroed) memory would take a trip to RAM for. A record is
// reused as it stands: preparing a step writes every field its kind of step reads.
struct StepRecords {
  std::vector<Step> all;
  std::vector<StepSpan> spans;  // of the records in use
  std::vector<uint32_t> withCopy;  // the records that hold a resampled copy
  size_t used = 0;
  Step& next() {
    if (used == all.size()) all.emplace_back();
    return all[used];
  }
  // After each run, so that no record keeps a resampled copy alive.
  void release() {
    for (uint32_t i : withCopy) all[i].draw.copy.reset();
    withCopy.clear();
    used = 0;
  }
};

// Draws the commands [begin, end) of a list, all for `target`, in bands.
void drawRun(Image& target, const std::vector<DrawCommand>& commands, size_t begin, size_t end,
             ClearedRows* cleared) {
  if (begin == end || !raster::validImage(target)) return;
  // (A reference, so that the drawing threads see this thread's records, not their own.)
  thread_local StepRecords records;
  StepRecords& kept = records;
  kept.release();  // in case a run before was cut short (by running out of memory)
  const int threads = drawingThreads();
  const int rows = bandRows(target.width, target.height, threads);
  const int bands = (target.height + rows - 1) / rows;
  // y / rows by a multiply, which is exact while y × rows < 2^32: for targets of fewer than
  // 2^15 rows (y is at most twice the height).
  const uint64_t inverse = ((uint64_t(1) << 32) + uint64_t(rows) - 1) / uint64_t(rows);
  const bool multiply = target.height < (1 << 15);
  auto bandOf = [&](int y) { return multiply ? int((uint64_t(y) * inverse) >> 32) : y / rows; };
  // Each band's steps, counted then filled in command order, so no band looks at a step
  // that misses it.
  std::vector<uint32_t> start(size_t(bands) + 1, 0);
  for (size_t i = begin; i < end; ++i) {
    Step& s = kept.next();
    if (!prepare(target, commands[i], s)) continue;
    if (s.kind == StepKind::Quad && s.draw.copy) kept.withCopy.push_back(uint32_t(kept.used));
    StepSpan span = spanOf(s, target.width);
    span.firstBand = bandOf(std::clamp(span.top, 0, target.height));
    span.endBand = bandOf(std::clamp(span.bottom, 0, target.height) + rows - 1);
    if (kept.used == kept.spans.size()) kept.spans.push_back(span);
    else kept.spans[kept.used] = span;
    ++kept.used;
    for (int k = span.firstBand; k < span.endBand; ++k) ++start[size_t(k) + 1];
  }
  const size_t count = kept.used;
  if (count == 0) return;
  if (cleared) cleared->beginRun(target);
  for (int b = 0; b < bands; ++b) start[size_t(b) + 1] += start[size_t(b)];
  std::vector<uint32_t> list(start[size_t(bands)]);
  std::vector<uint32_t> fill(start.begin(), start.end() - 1);
  for (size_t i = 0; i < count; ++i) {
    const StepSpan& span = kept.spans[i];
    for (int k = span.firstBand; k < span.endBand; ++k) list[fill[size_t(k)]++] = uint32_t(i);
  }
  auto band = [&](int b) {
    drawBand(target, kept.all.data(), kept.spans.data(), list.data() + start[size_t(b)], start[size_t(b) + 1] - start[size_t(b)],
             b * rows, std::min(target.height, (b + 1) * rows), cleared);
  };
  if (threads <= 1) {
    for (int b = 0; b < bands; ++b) band(b);
  } else {
    raster::runOnDrawingThreads(bands, band);
  }
  if (cleared) cleared->endRun();
  kept.release();
}

}  // namespace

void drawList(Image& frame, const DrawList& list, ClearedRows* cleared) {
  raster::beginCacheFrame(list.frame());
  const std::vector<DrawCommand>& commands = list.commands();
  Image* target = &frame;
  size_t runStart = 0;
  for (size_t i = 0; i < commands.size(); ++i) {
    const auto* switchTo = std::get_if<SetTarget>(&commands[i]);
    if (!switchTo) continue;
    drawRun(*target, commands, runStart, i, target == &frame ? cleared : nullptr);
    target = switchTo->target ? switchTo->target : &frame;
    runStart = i + 1;
  }
  drawRun(*target, commands, runStart, commands.size(), target == &frame ? cleared : nullptr);
}

}  // namespace eng
