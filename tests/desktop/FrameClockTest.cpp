#include "desktop/FrameClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

// Frames due after each real-time interval, from a fresh clock.
std::vector<int> framesAfter(const std::vector<double>& elapsed, int cap = 4) {
  frontend::FrameClock clock(cap);
  std::vector<int> due;
  for (double e : elapsed) due.push_back(clock.advance(e, kFrame));
  return due;
}

TEST(FrameClock, TurnsRealTimeIntoWholeFrames) {
  struct Case {
    const char* what;
    std::vector<double> elapsed;
    std::vector<int> due;
  } cases[] = {
      {"nothing yet", {0}, {0}},
      {"one frame", {kFrame}, {1}},
      {"a refresh a little short still runs a frame", {kFrame - 0.0005}, {1}},
      {"half frames add up", {kFrame / 2, kFrame / 2, kFrame / 2, kFrame / 2}, {0, 1, 0, 1}},
      {"two and a half frames", {2.5 * kFrame, kFrame / 2}, {2, 1}},
      {"a stall runs at most the cap, then no burst", {1.0, kFrame}, {4, 1}},
      {"time never runs backwards", {-1.0, kFrame}, {0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(framesAfter(c.elapsed), c.due) << c.what;
}

TEST(FrameClock, SixtyHertzRefreshesGiveOneFrameEachWithoutDrift) {
  // A 59.94 Hz display: each refresh is a bit longer than a frame, so now and then two run.
  frontend::FrameClock clock;
  int frames = 0;
  for (int i = 0; i < 6000; ++i) frames += clock.advance(1.0 / 59.94, kFrame);
  EXPECT_NEAR(frames, 6000 * 60 / 59.94, 1.0);
}

TEST(FrameClock, SaysHowLongUntilTheNextFrame) {
  frontend::FrameClock clock(4, 0);
  EXPECT_DOUBLE_EQ(clock.untilNext(kFrame), kFrame);
  clock.advance(kFrame / 4, kFrame);
  EXPECT_NEAR(clock.untilNext(kFrame), 0.75 * kFrame, 1e-12);
  clock.advance(kFrame, kFrame);  // one frame runs, a quarter stays owed
  EXPECT_NEAR(clock.untilNext(kFrame), 0.75 * kFrame, 1e-12);
}

}  // namespace
