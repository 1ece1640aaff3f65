#pragma once
// What the rasterizer knows about a picture it drew a frame into: which rows still hold one
// colour throughout, left by a clear that nothing drew over since. Whoever draws frame after
// frame into the same picture (a window) keeps one beside it and hands it to drawList with
// every frame, so that a clear rewrites only the rows drawn on since: a frame of a few lines
// of text on a plain ground writes little more than the text.
//
// The picture's pixels must change only through those lists; whoever changes them any other
// way calls forget(). A different picture, or the same one resized, is noticed and starts
// afresh.

#include <vector>

#include "engine/render/Image.h"

namespace eng {

class ClearedRows {
 public:
  void forget() {
    rows_.clear();
    pixels_ = nullptr;
  }

  // For the rasterizer. A run into `target` begins: the rows are kept only if the last run
  // was into this picture at this size and ran to its end (one cut short may have drawn
  // rows it did not get to note).
  void beginRun(const Image& target) {
    const bool same = complete_ && pixels_ == target.pixels.data() && width_ == target.width &&
                      rows_.size() == size_t(target.height);
    if (!same) rows_.assign(size_t(target.height), Row{});
    pixels_ = target.pixels.data();
    width_ = target.width;
    complete_ = false;
  }
  void endRun() { complete_ = true; }
  // Each band of a run touches only its own rows, so bands may note them on any thread.
  bool holds(int row, Pixel pixel) const { return rows_[size_t(row)].uniform && rows_[size_t(row)].pixel == pixel; }
  void note(int row, bool uniform, Pixel pixel) { rows_[size_t(row)] = {pixel, uniform}; }

 private:
  struct Row {
    Pixel pixel = 0;
    bool uniform = false;
  };
  std::vector<Row> rows_;
  const Pixel* pixels_ = nullptr;
  int width_ = 0;
  bool complete_ = false;
};

}  // namespace eng
