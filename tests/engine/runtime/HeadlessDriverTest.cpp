/*
 * Runs a whole Engine without a window and steers it through HeadlessDriver, which turns taps,
 * drags, waits and application events into frames of 1/60 second. The fixture's scene notes each
 * touch with the frame number in which it arrived, so the timing is checked along with the
 * positions. Other tests cover the data directory, the application's call-backs and screenshots.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Png.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;

namespace {

class HeadlessDriverTest : public ::testing::Test {
 protected:
  // Runs after all members are built and advances no frame, so the first driver action of a test
  // falls in frame 1.
  HeadlessDriverTest() {
    auto scene = Scene::create("Touches", {4, 2});
    scene->addTouchListener({[this](const Touch& t) { return note("began", t), true; },
                             [this](const Touch& t) { note("moved", t); },
                             [this](const Touch& t) { note("ended", t); }, {}, true});
    engine.director().runWithScene(std::move(scene));
  }
  void note(const char* phase, const Touch& t) {
    events.push_back(formatString("%s %g,%g in frame %d", phase, t.location.x, t.location.y,
                                  int(engine.director().getFrameCount())));
  }

  engtest::CapturedTrace trace;
  engtest::TempDir dir;
  // Reads `dir`, which must therefore stay declared above it: members are initialised in
  // declaration order.
  Engine engine{{dir.path(), dir.file("data/nested"), {4, 2}, 1}};
  HeadlessDriver driver{engine};
  std::vector<std::string> events;
};

TEST_F(HeadlessDriverTest, TouchPhasesComeOneFrameApart) {
  driver.tap({1, 1.5f});
  // Three steps give three moves at thirds of the way, (1, 0.5), (2, 1) and (3, 1.5). With Began
  // and Ended the drag takes 5 frames, 3 to 7.
  driver.drag({0, 0}, {3, 1.5f}, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"began 1,1.5 in frame 1", "ended 1,1.5 in frame 2",
                                              "began 0,0 in frame 3", "moved 1,0.5 in frame 4",
                                              "moved 2,1 in frame 5", "moved 3,1.5 in frame 6",
                                              "ended 3,1.5 in frame 7"}));
}

TEST_F(HeadlessDriverTest, WaitAdvancesWholeFrames) {
  struct Case {
    double seconds;
    int frames;
  };
  // Times round to the nearest frame: 0.01 s is 0.6 of a frame and runs one, 0.008 s is 0.48 and
  // runs none. The clock follows the frames, so asking for 0.01 s moves it by 1/60.
  for (const Case& c : {Case{1, 60}, Case{0.05, 3}, Case{0.01, 1}, Case{0.008, 0}, Case{0, 0}, Case{2.5, 150}}) {
    const uint64_t before = engine.director().getFrameCount();
    const double start = driver.now();
    driver.wait(c.seconds);
    EXPECT_EQ(int(engine.director().getFrameCount() - before), c.frames) << c.seconds << " s";
    EXPECT_NEAR(driver.now() - start, c.frames / 60.0, 1e-9) << c.seconds << " s";
  }
}

TEST_F(HeadlessDriverTest, TheEngineMakesItsDataDirectory) {
  // The path was given without a trailing slash and gains one, so file names can be appended
  // directly.
  EXPECT_EQ(engine.writablePath(), dir.file("data/nested/"));
  EXPECT_TRUE(std::filesystem::is_directory(engine.writablePath()));
  EXPECT_EQ(engine.store().filePath(), dir.file("data/nested/settings.txt"));
  EXPECT_FALSE(driver.launch());  // no application to launch
}

TEST_F(HeadlessDriverTest, KeyBackAndTheApplicationsLifeCycle) {
  struct App : Application {
    std::vector<std::string> calls;
    // The value after the comma is the result: true reports a successful start, which launch()
    // passes on.
    bool applicationDidFinishLaunching(Engine&) override { return calls.push_back("launch"), true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
  } app;
  // A second driver on the fixture's engine, this time with an application; `app` is declared
  // first so that it outlives the driver.
  HeadlessDriver withApp(engine, &app);
  std::vector<KeyCode> keys;
  engine.director().getRunningScene()->addKeyListener({[&keys](KeyCode k) { keys.push_back(k); }});
  EXPECT_TRUE(withApp.launch());
  withApp.background();
  withApp.foreground();
  withApp.keyBack();
  EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
  EXPECT_EQ(keys, std::vector<KeyCode>{KeyCode::Back});
}

TEST_F(HeadlessDriverTest, ScreenshotsAreTheFrameAtTheVisibleSize) {
  engine.director().getRunningScene()->addChild(Sprite::create(engtest::solidTexture(2, 2, engtest::kRed)))
      ->setPosition(1, 1);
  // The 2x2 sprite is centred on (1, 1) and so fills the left half; whatever no node covers is
  // opaque black.
  const Image expected = engtest::imageOf({{engtest::kRed, engtest::kRed, engtest::kBlack, engtest::kBlack},
                                           {engtest::kRed, engtest::kRed, engtest::kBlack, engtest::kBlack}});
  EXPECT_TRUE(engtest::samePixels(driver.screenshot(), expected));
  ASSERT_TRUE(driver.saveScreenshot(dir.file("shot.png")));
  const std::string bytes = engtest::readFile(dir.file("shot.png"));
  EXPECT_TRUE(engtest::samePixels(decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), expected));
  EXPECT_FALSE(driver.saveScreenshot(dir.file("missing/shot.png")));
  // The failed save into a directory that doesn't exist logs one line, and nothing else here may
  // log.
  EXPECT_EQ(trace.logs().size(), 1u);
}

}  // namespace
