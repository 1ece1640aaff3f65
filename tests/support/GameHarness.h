#pragma once
// Boots the real game headless on the placeholder pack with a fresh data directory, records
// the trace, and drives it with the same driver as the headless front end.

#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/TraceWriter.h"
#include "platform/HostBridge.h"

namespace testing_support {

// A data directory of its own under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class GameHarness {
 public:
  // Launches the game with the globals at their initial values, as a new process would.
  // `dataDir` empty: a fresh temporary directory. `size` is the window size.
  explicit GameHarness(std::string dataDir = "", eng::Size size = {1024, 768});
  ~GameHarness();

  eng::HeadlessDriver& driver() { return *driver_; }
  eng::Engine& engine() { return *engine_; }
  game::GameApplication& app() { return *app_; }
  game::TraceHost& host() { return host_; }
  eng::TraceRecorder& trace() { return trace_; }
  const std::string& dataDir() const { return dataDir_; }

  // The running scene's name and its game layer (the scene's first child).
  std::string sceneName();
  template <class Layer>
  Layer* layer() {
    auto* scene = engine_->director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Layer*>(scene->getChildren().front());
  }

  // Waits until the running scene is `name` and its fade has ended (at most `seconds`).
  bool waitForScene(const std::string& name, double seconds = 30);
  // From launch, through the loading screen, to the main menu / the level selection / a level.
  void goToMainMenu();
  void goToLevelSelection();
  void openLevel(int n);  // through the level selection; the level must be open

  // Trace events as "channel: text" lines, from `from` on (an index into trace().events).
  std::vector<std::string> lines(size_t from = 0) const;
  size_t mark() const { return trace_.events.size(); }

 private:
  std::unique_ptr<TempDir> temp_;
  std::string dataDir_;
  eng::TraceRecorder trace_;
  eng::TraceSink* previousSink_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  game::TraceHost host_;
  std::unique_ptr<game::GameApplication> app_;
  std::unique_ptr<eng::HeadlessDriver> driver_;
};

}  // namespace testing_support
