// The window plays scripts one step at a time; it must give the very frames the headless
// player gives, or a demo and its recorded trace and screenshots would disagree.

#include "desktop/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "desktop/ScriptRunner.h"
#include "engine/render/Png.h"
#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;
using testing_support::TempDir;

// Trace events with their game time, forwarded to the harness's own recorder.
class TimedTrace : public eng::TraceSink {
 public:
  // Takes the place of the harness's recorder and keeps it in `inner_`. It has to be created after
  // the harness and destroyed before it, which the order of the locals in `headless` and `stepped`
  // gives.
  explicit TimedTrace(GameHarness& game) : game_(game) { inner_ = eng::setTraceSink(this); }
  ~TimedTrace() override { eng::setTraceSink(inner_); }
  void event(std::string_view channel, std::string_view text) override {
    // A string_view need not end in a null character, so the lengths are passed along with the
    // pointers.
    lines.push_back(eng::formatString("%.3f %.*s: %.*s", game_.engine().director().getTime(), int(channel.size()),
                                      channel.data(), int(text.size()), text.data()));
    if (inner_) inner_->event(channel, text);
  }
  std::vector<std::string> lines;

 private:
  GameHarness& game_;
  eng::TraceSink* inner_ = nullptr;
};

frontend::Script parse(const std::string& text) {
  std::istringstream in(text);
  frontend::Script script = frontend::parseScript(in);
  // The message is evaluated only when the expectation fails, which is when there is an error to
  // read.
  EXPECT_FALSE(script.error) << script.error->message;
  return script;
}

// What the two ways of playing are compared by, besides their screenshots.
struct PlayedRun {
  std::vector<std::string> trace;
  uint64_t frames;
};

// Plays through the level selection into level 1 and back, with every kind of command.
std::string walkthrough(const std::string& shot) {
  // The zero wait and the wait spent in the background are the odd cases. Only the screenshot's
  // path differs between the two runs, so the steps and their timing are the same.
  return "wait 11\n tap 533 473\n wait 0\n wait 11.5\n down 100 100\n move 120 110\n up 120 110\n"
         "drag 300 300 500 350 7\n background\n wait 0.5\n foreground\n tap 190 414\n wait 1.5\n"
         "screenshot " + shot + "\n key back\n wait 1\n";
}

// One call to `runScript` plays everything, with the harness's driver making the frames.
PlayedRun headless(const std::string& text) {
  GameHarness game;
  TimedTrace trace(game);
  EXPECT_TRUE(frontend::runScript(parse(text), game.driver(), {}));
  return {trace.lines, game.engine().director().getFrameCount()};
}

// The player carries out commands until a frame is due and returns true; the caller then makes
// that one frame and asks again. False means the script is over.
PlayedRun stepped(const std::string& text) {
  GameHarness game;
  TimedTrace trace(game);
  const frontend::Script script = parse(text);
  frontend::ScriptPlayer player(script, game.engine(), game.app());
  while (player.playUntilFrame()) game.driver().frames(1);
  EXPECT_TRUE(player.screenshotsOk());
  return {trace.lines, game.engine().director().getFrameCount()};
}

TEST(ScriptPlayer, GivesTheSameFramesAsTheHeadlessPlayer) {
  TempDir dir;
  const PlayedRun a = headless(walkthrough(dir.path() + "a.png"));
  const PlayedRun b = stepped(walkthrough(dir.path() + "b.png"));
  EXPECT_EQ(a.frames, b.frames);
  // Sizes first, so a run with lost or extra events stops here with two numbers instead of two
  // long traces.
  ASSERT_EQ(a.trace.size(), b.trace.size());
  EXPECT_EQ(a.trace, b.trace);
  // Two runs stuck in the menu would also agree, so this proves that the walk got somewhere.
  EXPECT_TRUE(std::any_of(a.trace.begin(), a.trace.end(), [](const std::string& l) { return l.ends_with("scene: View1"); }))
      << "the walk reaches level 1";
  const auto pa = eng::decodePng(*eng::AssetPaths(dir.path()).readBytes("a.png"));
  const auto pb = eng::decodePng(*eng::AssetPaths(dir.path()).readBytes("b.png"));
  ASSERT_FALSE(pa.empty());
  EXPECT_EQ(pa.width, pb.width);
  EXPECT_TRUE(pa.pixels == pb.pixels);
}

TEST(ScriptPlayer, StopsAtACommandWhenTheGameAsksToClose) {
  GameHarness game;
  const frontend::Script script = parse("wait 1\n wait 1\n");
  bool close = false;
  // The last argument is asked whether the game wants to close.
  frontend::ScriptPlayer player(script, game.engine(), game.app(), [&close] { return close; });
  int frames = 0;
  for (; player.playUntilFrame(); ++frames) {
    game.driver().frames(1);
    // Set in the middle of the first wait. That wait still runs its full 60 frames, and the second
    // never starts, or the count would be 120.
    if (frames == 10) close = true;  // the first wait still ends, as headless
  }
  EXPECT_EQ(frames, 60);
}

TEST(ScriptPlayer, ReportsAScreenshotThatCannotBeWritten) {
  GameHarness game;
  const frontend::Script script = parse("screenshot /nonexistent-dir/shot.png\n");
  frontend::ScriptPlayer player(script, game.engine(), game.app());
  // With no wait in the script the first call reaches the end and returns false, as it does for a
  // script that went well. The failure shows in `screenshotsOk()` and in the log.
  EXPECT_FALSE(player.playUntilFrame());
  EXPECT_FALSE(player.screenshotsOk());
  const auto logs = game.trace().of("log");
  EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) { return l.rfind("SCREENSHOT: cannot write", 0) == 0; }));
}

}  // namespace
