#pragma once
// Compares two pictures the way the back-end tests judge them: the GPU and the software
// rasterizer may round differently, so a picture matches when at most 1 % of its pixels differ
// by more than 8 levels in any channel and the mean difference stays under one level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Rasterizer.h"

namespace testing_support {

struct ImageDifference {
  int maxDifference = 0;        // the largest difference of any channel, in levels
  double meanDifference = 0;    // over every channel of every pixel compared
  double fractionBeyond = 0;    // pixels with a channel differing by more than the threshold
  long pixels = 0;

  std::string describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "max %d, mean %.3f, %.2f %% of %ld pixels beyond 8",
                  maxDifference, meanDifference, 100.0 * fractionBeyond, pixels);
    return text;
  }
};

// The difference over `region` of both pictures (the whole picture when empty). The pictures
// must have the same size.
inline ImageDifference compareImages(const eng::Image& a, const eng::Image& b,
                                     eng::IntRect region = {}, int threshold = 8) {
  ImageDifference d;
  if (region.empty()) region = {0, 0, a.width, a.height};
  long beyond = 0;
  double sum = 0;
  for (int y = region.y; y < region.y + region.h; ++y)
    for (int x = region.x; x < region.x + region.w; ++x) {
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int diff = std::abs(int((a.at(x, y) >> shift) & 0xff) - int((b.at(x, y) >> shift) & 0xff));
        worst = std::max(worst, diff);
        sum += diff;
      }
      d.maxDifference = std::max(d.maxDifference, worst);
      beyond += worst > threshold;
      ++d.pixels;
    }
  if (d.pixels) {
    d.meanDifference = sum / (4.0 * double(d.pixels));
    d.fractionBeyond = double(beyond) / double(d.pixels);
  }
  return d;
}

inline bool withinTolerance(const ImageDifference& d) {
  return d.fractionBeyond <= 0.01 && d.meanDifference < 1.0;
}

// For EXPECT_TRUE: passes when the pictures match, else says by how much they do not.
inline ::testing::AssertionResult imagesMatch(const eng::Image& expected, const eng::Image& actual,
                                              eng::IntRect region = {}) {
  if (expected.width != actual.width || expected.height != actual.height)
    return ::testing::AssertionFailure()
           << "sizes differ: " << expected.width << "x" << expected.height << " and "
           << actual.width << "x" << actual.height;
  const ImageDifference d = compareImages(expected, actual, region);
  if (withinTolerance(d)) return ::testing::AssertionSuccess() << d.describe();
  return ::testing::AssertionFailure() << d.describe();
}

}  // namespace testing_support
