#include "app/EntryHook.h"

#include <memory>

#include "engine/base/Log.h"

namespace game {
namespace {
// The single owner of the application for the life of the process.
std::unique_ptr<GameApplication>& owner() {
  static std::unique_ptr<GameApplication> app;
  return app;
}
}  // namespace

GameApplication* theApplication() { return owner().get(); }

void releaseApplication() { owner().reset(); }

}  // namespace game

extern "C" void tarnwick_library_loaded(void* /*hostEnvironment*/, game::HostBridge* host) {
  eng::log("main: D: tarnwick_library_loaded: creating the application");
  if (!host) return;
  game::owner() = std::make_unique<game::GameApplication>(*host);
}
