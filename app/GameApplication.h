#pragma once
// The application object: answers the engine's four call-backs. It runs the start-up sequence
// (frame rate, first-launch keys, progress into the globals, the first loading screen) and
// stops and restarts the frame loop, the music and the sound effects around the background.

#include <memory>

#include "engine/runtime/Application.h"
#include "platform/GameContext.h"
#include "platform/HostBridge.h"

namespace game {

class GameApplication : public eng::Application {
 public:
  // `host` is the bridge to the host's services; not owned, must outlive the application.
  explicit GameApplication(HostBridge& host) : host_(host) {}

  eng::SurfaceAttributes surfaceAttributes() const override;
  bool applicationDidFinishLaunching(eng::Engine& engine) override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // The context the scenes are built with; null before launch.
  GameContext* context() const { return context_.get(); }

 private:
  void prepareStoredProgress(eng::KeyValueStore& store);

  HostBridge& host_;
  eng::Engine* engine_ = nullptr;
  std::unique_ptr<GameContext> context_;
};

}  // namespace game
