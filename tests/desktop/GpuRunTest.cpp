// The real binary plays the whole game twice, drawn by the software rasterizer and then
// headless by the GPU (Mesa's software GL here): the traces are the same and so, within the
// back ends' tolerance, is the photo the game saved.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "support/Files.h"
#include "engine/render/Png.h"
#include "support/GameHarness.h"
#include "support/ImageCompare.h"

namespace {

using testing_support::readFile;
using testing_support::readPng;

// Runs the shipped play-through into `dir`; returns its exit status.
int playThrough(const std::string& dir, const std::string& renderer) {
  // Mesa unloads its driver at eglTerminate, so its deliberate per-process allocations show
  // as leaks with nameless frames that no suppression can match: the GPU run is not
  // leak-checked (the back end's own allocations are, in the GL tests).
  const std::string env = renderer == "gpu" ? "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 " : "";
  const std::string command = env + std::string(TARNWICK_BINARY) + " --headless --renderer " + renderer +
                              " --assets " TARNWICK_TEST_ASSETS " --data " + dir + "data --trace " + dir +
                              "trace.txt --script " TARNWICK_SOURCE_DIR "/tools/scripts/play-through.script 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(GpuRun, TheWholeGameDrawnByTheGpuGivesTheSoftwareTraceAndPhoto) {
  testing_support::TempDir software, gpu;
  ASSERT_EQ(playThrough(software.path(), "software"), 0);
  ASSERT_EQ(playThrough(gpu.path(), "gpu"), 0);
  const std::string gpuTrace = readFile(gpu.path() + "trace.txt");
  if (gpuTrace.find("log: GL: ") != std::string::npos) GTEST_SKIP() << "no GL context on this machine";
  EXPECT_EQ(readFile(software.path() + "trace.txt"), gpuTrace);

  const eng::Image soft = readPng(software.path() + "data/screenshot1.png");
  const eng::Image drawn = readPng(gpu.path() + "data/screenshot1.png");
  ASSERT_FALSE(soft.empty());
  ASSERT_EQ(drawn.width, soft.width);
  ASSERT_EQ(drawn.height, soft.height);
  const auto difference = testing_support::compareImages(soft, drawn);
  EXPECT_TRUE(testing_support::withinTolerance(difference)) << difference.describe();
  std::printf("photo, software vs gpu: %s\n", difference.describe().c_str());
}
