#ifdef TARNWICK_WITH_SDL
// The real binary in a window on a private virtual X server, drawn by the GPU (Mesa's software
// GL through GLX): the same trace as headless software and, within the back ends' tolerance,
// the same screenshots. With GL made unloadable the window says so in one log line and draws
// in software, pixel for pixel as headless.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "support/Files.h"
#include "desktop/VirtualDisplay.h"
#include "engine/render/Png.h"
#include "support/GameHarness.h"
#include "support/ImageCompare.h"

namespace {

using testing_support::TempDir;
using testing_support::VirtualDisplay;

using testing_support::readFile;
using testing_support::readPng;

// The loading screen and the main menu, the second with most of the menu's pictures and text.
const char* const kShots[] = {"loading", "menu"};

class WindowGpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no virtual display: " << display_.error();
  }

  // Runs the binary as `name` with `flags` and `env`; returns its exit status.
  int play(const std::string& name, const std::string& flags, const std::string& env = "") {
    const std::string script = dir_.path() + name + ".script";
    std::ofstream(script) << "wait 3\nscreenshot " << dir_.path() << name << "-loading.png\n"
                          << "wait 8.5\nscreenshot " << dir_.path() << name << "-menu.png\n";
    // Mesa keeps per-process allocations it never frees (see GpuRunTest): the GL runs are not
    // leak-checked. Sound goes to SDL's silent driver so the trace matches headless.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 "
                                "SDL_AUDIODRIVER=dummy " + env + " " + TARNWICK_BINARY + " " + flags +
                                " --assets " TARNWICK_TEST_ASSETS " --data " + dir_.path() + name +
                                "-data --trace " + dir_.path() + name + ".trace --script " + script +
                                " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string trace(const std::string& name) { return readFile(dir_.path() + name + ".trace"); }
  eng::Image shot(const std::string& name, const char* which) {
    return readPng(dir_.path() + name + "-" + which + ".png");
  }

  VirtualDisplay display_;
  TempDir dir_;
};

TEST_F(WindowGpuTest, TheGpuWindowGivesTheTraceAndScreenshotsOfHeadlessSoftware) {
  ASSERT_EQ(play("window", "--renderer gpu"), 0);
  ASSERT_EQ(play("headless", "--headless --renderer software"), 0);
  const std::string drawn = trace("window");
  if (drawn.find("log: GL: ") != std::string::npos) GTEST_SKIP() << "no GL context in the virtual display";
  EXPECT_EQ(drawn, trace("headless"));
  bool anyDiffers = false;  // the back ends round differently somewhere, or the GPU did not draw
  for (const char* which : kShots) {
    const eng::Image soft = shot("headless", which), gpu = shot("window", which);
    ASSERT_EQ(soft.width, 1024) << which;
    const auto match = testing_support::imagesMatch(soft, gpu);
    EXPECT_TRUE(match) << which;
    std::printf("%s, headless software vs gpu window: %s\n", which, match.message());
    anyDiffers = anyDiffers || !(soft.pixels == gpu.pixels);
  }
  EXPECT_TRUE(anyDiffers) << "the screenshots are bit-identical to software's: was the GPU drawing?";
}

TEST_F(WindowGpuTest, WithoutAGlContextTheWindowLogsOnceAndDrawsInSoftware) {
  // The default in a window is the GPU; SDL cannot load GL from a library that is not there.
  ASSERT_EQ(play("window", "", "SDL_OPENGL_LIBRARY=/nonexistent"), 0);
  ASSERT_EQ(play("headless", "--headless"), 0);
  std::istringstream lines(trace("window"));
  std::string line, rest;
  int glLines = 0;
  while (std::getline(lines, line)) {
    if (line.find("log: GL: ") == std::string::npos) rest += line + "\n";
    else {
      ++glLines;
      EXPECT_NE(line.find("drawing in software"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(glLines, 1) << trace("window");
  EXPECT_EQ(rest, trace("headless"));
  for (const char* which : kShots) {
    const eng::Image soft = shot("headless", which), window = shot("window", which);
    ASSERT_EQ(soft.width, 1024) << which;
    EXPECT_TRUE(soft.pixels == window.pixels) << which << " differs";
  }
}

}  // namespace
#endif
