// Recorded videos: the whole game played by its script and recorded, then decoded again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "support/Files.h"
#include "desktop/RecordProgress.h"
#include "desktop/Recording.h"
#include "desktop/Script.h"
#include "engine/render/Png.h"
#include "support/GameHarness.h"
#include "support/VideoFrames.h"

namespace {

const std::string kPlayThrough = std::string(TARNWICK_SOURCE_DIR) + "/tools/scripts/play-through.script";
const std::string kDemo = std::string(TARNWICK_SOURCE_DIR) + "/tools/demo.script";

// Runs the game binary through the shell, with its output thrown away, and returns its exit
// status. A run that ended by a signal gives -1, so a crash can't be mistaken for a status the
// game chose.
int record(const std::string& script, const std::string& video, const std::string& size, const std::string& data) {
  const std::string command = std::string(TARNWICK_BINARY) + " --headless --assets " TARNWICK_TEST_ASSETS " --size " + size +
                              " --data " + data + " --script " + script + " --record " + video + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Counts at a fixed 60 frames a second. It also takes an unfinished script, which is how the first
// test learns on which frame a screenshot falls.
int64_t framesOf(const std::string& scriptText) {
  std::istringstream in(scriptText);
  const frontend::Script script = frontend::parseScript(in);
  EXPECT_FALSE(script.error);
  return frontend::countScriptFrames(script, 1.0 / 60);
}

using testing_support::readFile;
using testing_support::readPng;

// A screenshot taken at a moment of a script and the video frame of that moment (from 0).
struct Moment {
  // Full path, as written in the script's screenshot line.
  std::string file;
  long frame = 0;
};

}  // namespace

TEST(Record, TheWholeGameOnVideoFrameForFrameWithTheScreenshotsInIt) {
  testing_support::TempDir dir;
  // The shipped script with screenshots after a few of its waits: early, midway and at the end.
  std::istringstream shipped(readFile(kPlayThrough));
  std::string script, line;
  std::vector<Moment> moments;
  int waits = 0;
  while (std::getline(shipped, line)) {
    script += line + "\n";
    // A screenshot goes only after a wait, so a line of any other kind is copied and passed over.
    if (line.rfind("wait ", 0) != 0) continue;
    // Picks waits 1, 16, 31, 46 and so on, and also wait 43.
    if (++waits % 15 != 1 && waits != 43) continue;
    // The count covers the script up to here, and the shot shows the last frame of it: after 660
    // frames that is frame 659, counting from 0.
    moments.push_back({dir.path() + "shot-" + std::to_string(waits) + ".png", long(framesOf(script)) - 1});
    script += "screenshot " + moments.back().file + "\n";
  }
  // Keeps the test from passing on too few comparisons if the shipped script gets shorter.
  ASSERT_GE(moments.size(), 3u);
  const std::string scriptFile = dir.path() + "shots.script", video = dir.path() + "game.mp4";
  std::ofstream(scriptFile) << script;

  ASSERT_EQ(record(scriptFile, video, "256x192", dir.path() + "data"), 0);

  // The decoder is told which frames to keep; a wanted frame it didn't keep makes `at()` below
  // throw, which fails the test.
  std::set<long> wanted;
  for (const Moment& m : moments) wanted.insert(m.frame);
  const testing_support::DecodedVideo decoded = testing_support::decodeVideo(video, wanted);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.codec, "h264");
  EXPECT_EQ(decoded.fps, 60);
  EXPECT_EQ(decoded.width, 256);
  EXPECT_EQ(decoded.height, 192);
  EXPECT_EQ(decoded.frames, framesOf(script));
  for (const Moment& m : moments) {
    const eng::Image shot = readPng(m.file);
    ASSERT_FALSE(shot.empty()) << m.file;
    // H.264 is lossy here, so the pictures are compared by mean difference, not for equality.
    EXPECT_LT(testing_support::meanDifference(shot, decoded.kept.at(m.frame)), 5.0) << m.file << " frame " << m.frame;
  }
}

TEST(Record, TheSameScriptAndSeedGiveTheSameVideo) {
  testing_support::TempDir dir;
  // Each run has its own data directory, so nothing the first one saves can change the second.
  // Neither passes a seed, so both take the default.
  ASSERT_EQ(record(kDemo, dir.path() + "a.mp4", "64x48", dir.path() + "a"), 0);
  ASSERT_EQ(record(kDemo, dir.path() + "b.mp4", "64x48", dir.path() + "b"), 0);
  const std::string a = readFile(dir.path() + "a.mp4");
  // Two empty reads would compare equal below.
  EXPECT_FALSE(a.empty());
  // A plain comparison keeps the bytes of both videos out of the failure message.
  EXPECT_TRUE(a == readFile(dir.path() + "b.mp4"));
}

TEST(Record, AVideoThatCannotBeWrittenStopsTheRunWithStatusOne) {
  testing_support::TempDir dir;
  EXPECT_EQ(record(kDemo, dir.path() + "no/such/folder/v.mp4", "64x48", dir.path() + "data"), 1);
}

TEST(Record, TheProgressLineCountsFramesGameTimeAndTimeLeft) {
  // 600 frames at 1/60 s are 10.0 s of game; they took 5 s, so the other 600 need about 5 s more.
  EXPECT_EQ(frontend::RecordProgress::line(600, 1200, 1.0 / 60, 5), "recording: 600/1200 frames, 10.0 s of game time, about 5 s left");
  // A total of 0 leaves out both the total and the time left.
  EXPECT_EQ(frontend::RecordProgress::line(90, 0, 1.0 / 60, 1), "recording: 90 frames, 1.5 s of game time");
}
