#pragma once
// What the rasterizer keeps about one picture between frames: a copy resampled at the scale
// and sub-pixel phase the picture keeps being drawn at (a background stretched to the
// window), and whether a region of it is opaque. It lives next to the picture it describes
// (in its texture), so that it goes when the picture goes; the picture must not change
// while it has one.

#include <cstdint>
#include <memory>

#include "engine/render/Image.h"

namespace eng {

namespace raster {
struct ResampledCopy;
}

struct ResampleKey {
  float srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // the source rect
  double scaleX = 0, scaleY = 0;                  // target pixels per source pixel
  double phaseX = 0, phaseY = 0;                  // the translation's fraction of a pixel
  bool operator==(const ResampleKey&) const = default;
};

struct PictureCache {
  PictureCache() = default;
  PictureCache(PictureCache&&) = default;
  PictureCache& operator=(PictureCache&& other) noexcept;  // drops this one's copy first
  ~PictureCache();  // drops the copy

  // The last axis-aligned scaled draw seen, in how many frames in a row, and the copy made
  // once that is enough. The copies of all pictures share one budget, so the copy may be
  // dropped to make room for another's.
  ResampleKey lastKey;
  uint64_t lastFrame = 0;
  int framesInARow = 0;
  std::weak_ptr<const raster::ResampledCopy> copy;
  // Whether texels [x0, x1) × [y0, y1) are all opaque, for the last rect asked about.
  int opaqueX0 = 0, opaqueY0 = 0, opaqueX1 = 0, opaqueY1 = 0;
  int opaque = -1;  // -1 unknown

  size_t bytes() const;

 private:
  void dropCopy();
};

namespace raster {
// A picture drawn at the same key in this many frames in a row gets a copy: a picture shown
// for a moment, or drawn only now and then (a headless run's screenshots), is not worth one.
constexpr int kFramesBeforeCopy = 3;
// Frames at most this far apart still count as in a row, and the copy is dropped once it has
// not been drawn for longer.
constexpr uint64_t kFramesApart = 2;
// All copies together take at most this many times the bytes of the target a copy is made
// for: enough for the stretched layers of the busiest scene (about five windows' worth, some
// wider than the window), not for every picture that has ever been stretched. Copies drawn least recently go first;
// a copy drawn in the current frame is never dropped for a new one.
constexpr int64_t kCopyBudgetTargets = 6;

// Lists that show game frames further apart than this are not frames in a row: a window
// drawing only every few game frames (a slow machine catching up) keeps its copies, while a
// headless run's screenshots, a second or more apart, make none.
constexpr uint64_t kMaxGameFramesBetweenDraws = 10;

// Counts a frame (a list, or a lone draw); lets go of copies no longer drawn. A list that
// shows a game frame far from the last one shown breaks every row.
void beginCacheFrame(uint64_t gameFrame = 0);

// The bytes of pixels the kept copies take, together.
size_t resampledCopyBytes();

// A resampled picture: samples of columns k ∈ [k0, k0 + w) and rows j ∈ [j0, j0 + h) of the
// draw, counted from the translation's whole pixel.
struct ResampledCopy {
  ResampleKey key;
  int k0 = 0, j0 = 0;
  Image image;
};
}  // namespace raster

}  // namespace eng
