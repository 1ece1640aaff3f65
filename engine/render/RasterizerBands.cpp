// Draws a frame's list in row bands. Every command is resolved once, then each band draws
// the commands that touch it, starting at the last one that overwrites the whole band with
// opaque pixels (a clear, or an opaque background): what came before could not show.

#include <algorithm>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RasterizerDraw.h"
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
  bool overwrites(int width, int bandLo, int bandHi) const {
    if (kind == StepKind::Clear) return true;
    return kind == StepKind::Quad && draw.opaqueCover && draw.x0 == 0 &&
           draw.x1 == width && draw.y0 <= bandLo && draw.y1 >= bandHi;
  }
  bool touches(int bandLo, int bandHi) const {
    const int lo = kind == StepKind::Quad ? draw.y0 : rect.y;
    const int hi = kind == StepKind::Quad ? draw.y1 : rect.y + rect.h;
    return lo < bandHi && hi > bandLo;
  }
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
      std::fill(target.pixels.begin() + ptrdiff_t(lo) * target.width,
                target.pixels.begin() + ptrdiff_t(hi) * target.width, s.pixel);
      return;
    case StepKind::Fill:
      return raster::fillRows(target, s.rect, s.pixel, s.blend, lo, hi);
    case StepKind::Quad:
      return raster::drawRows(target, s.draw, bandLo, bandHi);
  }
}

void drawBand(Image& target, const std::vector<Step>& steps, int bandLo, int bandHi) {
  size_t first = 0;
  for (size_t i = steps.size(); i-- > 0;)
    if (steps[i].overwrites(target.width, bandLo, bandHi)) {
      first = i;
      break;
    }
  for (size_t i = first; i < steps.size(); ++i)
    if (steps[i].touches(bandLo, bandHi)) drawStep(target, steps[i], bandLo, bandHi);
}

// Enough bands that threads finishing early find more work; each band a run of whole rows.
int bandCount(int height, int threads) { return std::clamp(threads * 3, 1, std::max(1, height / 8)); }

// Draws the commands [begin, end) of a list, all for `target`, in bands.
void drawRun(Image& target, const std::vector<DrawCommand>& commands, size_t begin, size_t end) {
  if (begin == end || !raster::validImage(target)) return;
  std::vector<Step> steps;
  steps.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    Step s;
    if (prepare(target, commands[i], s)) steps.push_back(std::move(s));
  }
  const int threads = drawingThreads();
  const int bands = threads <= 1 ? 1 : bandCount(target.height, threads);
  const int rows = (target.height + bands - 1) / bands;
  raster::runOnDrawingThreads(bands, [&](int band) {
    drawBand(target, steps, band * rows, std::min(target.height, (band + 1) * rows));
  });
}

}  // namespace

void drawList(Image& frame, const DrawList& list) {
  raster::beginCacheFrame();
  const std::vector<DrawCommand>& commands = list.commands();
  Image* target = &frame;
  size_t runStart = 0;
  for (size_t i = 0; i < commands.size(); ++i) {
    const auto* switchTo = std::get_if<SetTarget>(&commands[i]);
    if (!switchTo) continue;
    drawRun(*target, commands, runStart, i);
    target = switchTo->target ? switchTo->target : &frame;
    runStart = i + 1;
  }
  drawRun(*target, commands, runStart, commands.size());
}

}  // namespace eng
