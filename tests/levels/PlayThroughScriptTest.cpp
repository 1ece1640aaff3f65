// The whole game from a fresh install, played by touches and time through all five chapters,
// is also the shipped script tools/scripts/play-through.script, so the demo and the tests play
// the same game: `build/release/desktop/tarnwick --script tools/scripts/play-through.script`.
//
// After a deliberate change of timing or layout, write the script anew with
//   TARNWICK_WRITE_SCRIPTS=1 build/debug/tests/game_tests --gtest_filter='PlayThrough.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "desktop/ScriptRecorder.h"
#include "support/GameHarness.h"
#include "support/LevelDriving.h"
#include "support/LevelFivePlay.h"
#include "support/LevelFourPlay.h"
#include "support/LevelOnePlay.h"
#include "support/LevelThreePlay.h"
#include "support/LevelTwoPlay.h"

using testing_support::GameHarness;

namespace {

// Plays the whole game through the harness while a step recorder turns the driver's steps into
// script text, then holds that text against the script on disk. A second test starts the desktop
// binary as its own process on the same script and follows it through the trace it writes. The
// script on disk joins the two: a changed wait or tap in a level helper shows up as a text
// difference in the first test, while the second sees only what the file says.
const std::string kScript = std::string(TARNWICK_SOURCE_DIR) + "/tools/scripts/play-through.script";

// Waits for the named scene, so that the next chapter's helper does not start tapping while the
// old scene is still up.
void goOn(GameHarness& game, eng::Vec2 button, const std::string& next) {
  game.driver().tap(button);
  game.waitForScene(next, 15);
}

std::string playTheWholeGame() {
  GameHarness game;
  frontend::ScriptRecorder recorder;
  // Attached before the first step, so that the way from launch into level 1 is in the script too.
  // A replay starts from a fresh launch and needs those steps.
  game.driver().setStepRecorder([&](const eng::DriverStep& step) { recorder.add(step); });

  game.openLevel(1);
  testing_support::level1::playToTheEnd(game);
  goOn(game, {981, 537}, "View2");
  testing_support::level2::playToTheEnd(game);
  goOn(game, {981, 537}, "View3");
  namespace level3 = testing_support::level3;
  // Level 3 is played item by item. The photo has to be taken and closed again before the tap on
  // Next.
  level3::dress(game, game::View3::kDress, 6);
  level3::dress(game, game::View3::kEarrings, 2);
  level3::takePhoto(game);
  level3::closePhoto(game);
  goOn(game, {981, 537}, "View4");
  testing_support::level4::playToTheEnd(game);
  goOn(game, {981, 537}, "View5");
  testing_support::level5::playToTheEnd(game);
  // The last chapter's button sits at another point and leads to the level selection.
  goOn(game, {1012, 568}, "Level_Screen");
  // This wait is recorded as well, so a replay runs on for a moment after the selection appears.
  game.driver().wait(1);
  return recorder.text({"The whole game from a fresh install: the five chapters one after another, each",
                        "to its Next button (Done in the last), back to the level selection.",
                        "Written by tests/levels/PlayThroughScriptTest.cpp; play it with --script."});
}

// A file that cannot be opened gives an empty string, so a missing script or trace shows up as a
// failed comparison or search.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(PlayThrough, TheShippedScriptIsTheWholeGamePlayedByTouches) {
  const std::string played = playTheWholeGame();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next line reads it back.
  if (std::getenv("TARNWICK_WRITE_SCRIPTS")) std::ofstream(kScript) << played;
  EXPECT_EQ(readFile(kScript), played) << "the game and its shipped play-through script differ; see this file's header";
}

TEST(PlayThrough, TheFrontEndPlaysTheShippedScriptThroughAllFiveChapters) {
  testing_support::TempDir dir;
  const std::string trace = dir.path() + "trace.txt";
  const std::string command = std::string(TARNWICK_BINARY) + " --headless --assets " TARNWICK_TEST_ASSETS " --data " +
                              dir.path() + "data --trace " + trace + " --script " + kScript + " 2>/dev/null";
  const int status = std::system(command.c_str());
  // system() returns a wait status, not an exit code: WIFEXITED first rules out an end by a
  // signal, and only then does WEXITSTATUS mean something.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string text = readFile(trace);
  size_t at = 0;
  // Levels 3 and 5 count as completed while their scene is built, before it starts running.
  for (const char* needle : {"scene: View1", "store: Get_Level=1", "scene: View2", "store: Get_Level=2",
                             "store: Get_Level=3", "scene: View3", "scene: View4", "store: Get_Level=4",
                             "store: Get_Level=5", "scene: View5", "scene: Level_Screen"}) {
    // Each search starts where the last needle was found, which is what makes the order count.
    at = text.find(needle, at);
    ASSERT_NE(at, std::string::npos) << "missing, in order: " << needle;
  }
  // Here at points to the Level_Screen line; at + 1 steps past its beginning, so a hit could only
  // be a later scene.
  EXPECT_EQ(text.find("scene: ", at + 1), std::string::npos) << "the run ends in the level selection";

  // The progress survives the process: a second launch on the same data shows it.
  const std::string again = std::string(TARNWICK_BINARY) + " --headless --assets " TARNWICK_TEST_ASSETS " --data " +
                            dir.path() + "data --trace " + trace + " 2>/dev/null";
  // No script this time and the same data directory, so the progress logged below can only come
  // from what the first process stored.
  ASSERT_EQ(std::system(again.c_str()), 0);
  const std::string second = readFile(trace);
  EXPECT_NE(second.find("log: Get_Level============================================5"), std::string::npos) << second;
  EXPECT_NE(second.find("log: Current_Level_Int========================================6"), std::string::npos);
  EXPECT_EQ(second.find("store:"), std::string::npos) << "a later launch writes nothing before reading";
}
