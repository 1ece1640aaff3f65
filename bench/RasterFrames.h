#pragma once
// The benchmark's frames, each a list of draws for a target of any size, from fixed seeds:
// what the game's scenes are made of, one kind of work per frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace bench {

// The pictures a frame's draws point at, with what our rasterizer keeps about each.
struct FramePictures {
  std::vector<eng::Image> images;
  std::vector<eng::PictureCache> caches;
  size_t add(eng::Image img) {
    images.push_back(std::move(img));
    return images.size() - 1;
  }
};

struct Frame {
  std::string name;
  int width = 0, height = 0;
  std::shared_ptr<FramePictures> pictures;  // what the draws point at
  std::vector<eng::ImageDraw> draws;        // in order, into a cleared (opaque black) target
  bool clears = true;                       // false: the first draw covers the target
};

// The five frames at the given size.
std::vector<Frame> makeFrames(int width, int height);

// The frame as a list, with or without the pictures' caches between frames.
eng::DrawList listOf(const Frame& frame, bool withCaches);

}  // namespace bench
