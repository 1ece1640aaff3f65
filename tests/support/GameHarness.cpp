/*
 * Starts the game under a headless driver and steps it frame by frame until a wanted scene is up.
 * The constructor resets the globals and installs the trace sink before it launches, so each
 * harness begins afresh and records its own start. The navigation helpers build on one another,
 * each waiting for a fade to end before the next tap.
 */
#include "support/GameHarness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "platform/GameGlobals.h"

#ifndef TARNWICK_TEST_ASSETS
#define TARNWICK_TEST_ASSETS "assets"
#endif

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-test-XXXXXX").string();
  // `mkdtemp` fills in the X's in place and returns null on failure, which leaves `path_` empty
  // and the destructor with nothing to remove.
  if (char* made = ::mkdtemp(pattern.data())) path_ = std::string(made) + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

GameHarness::GameHarness(std::string dataDir, eng::Size size) {
  if (dataDir.empty()) {
    temp_ = std::make_unique<TempDir>();
    dataDir = temp_->path();
  }
  dataDir_ = dataDir;
  game::resetGlobalsForNewProcess();
  eng::setLogEcho(false);
  previousSink_ = eng::setTraceSink(&trace_);

  eng::EngineOptions options;
  options.assetRoot = TARNWICK_TEST_ASSETS;
  options.dataDirectory = dataDir_;
  options.visibleSize = size;
  engine_ = std::make_unique<eng::Engine>(options);
  app_ = std::make_unique<game::GameApplication>(host_);
  driver_ = std::make_unique<eng::HeadlessDriver>(*engine_, app_.get());
  driver_->launch();
}

GameHarness::~GameHarness() {
  // The driver goes first because it refers to both the engine and the app.
  driver_.reset();
  engine_.reset();
  app_.reset();
  // Restored last, so teardown is still traced, and before `trace_` itself is destroyed.
  eng::setTraceSink(previousSink_);
}

std::string GameHarness::sceneName() {
  auto* scene = engine_->director().getRunningScene();
  return scene ? scene->name() : "";
}

bool GameHarness::waitForScene(const std::string& name, double seconds) {
  const int frames = int(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    // Tested before stepping, so a scene already settled costs no frames.
    if (sceneName() == name && !engine_->director().isInTransition()) return true;
    driver_->frames(1);
  }
  return sceneName() == name && !engine_->director().isInTransition();
}

void GameHarness::goToMainMenu() { waitForScene("HelloWorld"); }

void GameHarness::goToLevelSelection() {
  goToMainMenu();
  driver_->tap({533 * engine_->director().getVisibleSize().width / 1024,
                473 * engine_->director().getVisibleSize().height / 768});
  waitForScene("Level_Screen");
}

void GameHarness::openLevel(int n) {
  // Indexed by level, so `n` must be 1 to 5; in a 512 × 384 window card 3 is tapped at (404.5,
  // 234).
  static constexpr eng::Vec2 cards[6] = {{}, {190, 414}, {515, 293}, {809, 468}, {189, 155}, {810, 130}};
  goToLevelSelection();
  const eng::Size s = engine_->director().getVisibleSize();
  driver_->tap({cards[n].x * s.width / 1024, cards[n].y * s.height / 768});
  waitForScene("View" + std::to_string(n));
}

std::vector<std::string> GameHarness::lines(size_t from) const {
  std::vector<std::string> out;
  for (size_t i = from; i < trace_.events.size(); ++i)
    out.push_back(trace_.events[i].channel + ": " + trace_.events[i].text);
  return out;
}

}  // namespace testing_support
