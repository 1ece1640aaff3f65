// A recorded run reads back as the same steps.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "desktop/Script.h"
#include "desktop/ScriptRecorder.h"

using eng::DriverStep;
using K = DriverStep::Kind;

TEST(ScriptRecorder, RunsOfFramesBecomeOneWaitAndEveryPhaseItsLine) {
  frontend::ScriptRecorder recorder;
  // The two leading runs add up to 637 frames, 10.6167 s, and make one wait. Coordinates are
  // rounded to two decimals: 12.345 becomes 12.35, and -0.004 becomes 0 without a minus sign.
  for (const DriverStep& s : std::vector<DriverStep>{{K::Frames, {}, 600}, {K::Frames, {}, 37}, {K::Down, {533, 473.5f}},
                                                     {K::Move, {-0.004f, 12.345f}}, {K::Up, {540, 480}},
                                                     {K::KeyBack}, {K::Background}, {K::Foreground}, {K::Frames, {}, 1}})
    recorder.add(s);
  const std::string text = recorder.text({"header"});
  EXPECT_EQ(text, "# header\nwait 10.6167\ndown 533 473.5\nmove 0 12.35\nup 540 480\nkey back\nbackground\n"
                  "foreground\nwait 0.0167\n");

  std::istringstream in(text);
  const auto script = frontend::parseScript(in);
  ASSERT_FALSE(script.error);
  ASSERT_EQ(script.commands.size(), 8u);
  // Four decimals are enough to recover the count: 10.6167 × 60 is 637.002, and 0.0167 × 60 is
  // 1.002.
  EXPECT_EQ(std::lround(script.commands[0].seconds * 60), 637) << "replays the same whole number of frames";
  EXPECT_EQ(std::lround(script.commands[7].seconds * 60), 1);
}
