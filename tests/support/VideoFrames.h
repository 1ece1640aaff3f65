#pragma once
// Reads a video back with FFmpeg's decoders, for tests of recorded runs.

#include <map>
#include <set>
#include <string>

#include "engine/render/Image.h"

namespace testing_support {

struct DecodedVideo {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  double fps = 0;
  std::string codec;  // e.g. "h264"
  long frames = 0;    // every frame decoded
  std::map<long, eng::Image> kept;  // the frames asked for by index (from 0), as opaque RGBA
};

DecodedVideo decodeVideo(const std::string& path, const std::set<long>& keep = {});

// The mean absolute difference of the colour channels, 0-255 (the pictures must be the same size).
double meanDifference(const eng::Image& a, const eng::Image& b);

}  // namespace testing_support
