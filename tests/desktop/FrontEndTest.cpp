// The headless front end as scripts and outside checks use it: exit statuses and the trace.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "support/GameHarness.h"

namespace {

// A file that can't be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int run(const std::string& arguments) {
  const std::string command = std::string(TARNWICK_BINARY) + " --headless --assets " TARNWICK_TEST_ASSETS " " +
                              arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  // system() returns a wait status, not the exit code. Anything but a normal exit becomes -1,
  // which no test here expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether `needles` appear in `text` in this order.
::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& needles) {
  size_t at = 0;
  for (const auto& n : needles) {
    const size_t found = text.find(n, at);
    if (found == std::string::npos) return ::testing::AssertionFailure() << "missing (in order): " << n;
    // Searching on from behind the last hit lets other lines stand between needles and makes a
    // needle listed twice, such as "scene: LoadingScreen", need two occurrences.
    at = found + n.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(FrontEnd, ScriptFromMenuToLevelOneTracesTheWholeRoad) {
  testing_support::TempDir dir;
  const std::string script = dir.path() + "play.txt", trace = dir.path() + "trace.txt";
  // The first wait outlasts the loading, which ends at 10.117, and the first tap hits Play. The
  // second wait covers another loading and its fades, the second tap hits card 1, and the last
  // second covers the half-second delay before the level opens.
  std::ofstream(script) << "wait 11\ntap 533 473\nwait 11.5\ntap 190 414\nwait 1\n";
  ASSERT_EQ(run("--script " + script + " --data " + dir.path() + "data --trace " + trace), 0);
  const std::string text = readFile(trace);
  EXPECT_TRUE(inOrder(text, {"log: Get_Level============================================0",
                             "log: Current_Level_Int========================================1",
                             "host: showBannerAd 1", "scene: LoadingScreen", "music: play World Goes Round.mp3",
                             "10.117 scene: HelloWorld", "sound: Play_sound.mp3", "host: showFullScreenAd",
                             "scene: LoadingScreen", "scene: Level_Screen", "sound: Sel_lvl.mp3",
                             "log: Ls_Lvl[1]->setPosition(Vec2(SCALE_RATIO_X*190,SCALE_RATIO_Y*414));",
                             "scene: View1"}));

  // Progress survives a restart with the same data directory.
  std::ofstream(script) << "wait 0.1\n";
  ASSERT_EQ(run("--script " + script + " --data " + dir.path() + "data --trace " + trace), 0);
  const std::string again = readFile(trace);
  EXPECT_EQ(again.find("store:"), std::string::npos) << again;
  // Level 1 was opened but not finished, so the current level is still 1.
  EXPECT_NE(again.find("log: Current_Level_Int========================================1"), std::string::npos);
}

TEST(FrontEnd, WrongFlagOrScriptLineStopsBeforeAnythingRuns) {
  testing_support::TempDir dir;
  const std::string script = dir.path() + "bad.txt", trace = dir.path() + "trace.txt";
  // The first line is valid and the second is not; an empty trace shows that the whole script is
  // checked before its first command runs.
  std::ofstream(script) << "wait 1\ntap 1 two\n";
  EXPECT_EQ(run("--script " + script + " --data " + dir.path() + " --trace " + trace), 2);
  EXPECT_EQ(readFile(trace), "") << "nothing ran";
  EXPECT_EQ(run("--bogus"), 2);
  EXPECT_EQ(run("--size 10"), 2);
}
