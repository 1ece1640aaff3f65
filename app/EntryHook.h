#pragma once
// The library's entry: the host calls the hook once when it loads the library. The hook makes
// the one application object and hands it to the process-wide owner.

#include "app/GameApplication.h"

namespace game {

// The application the hook made, or null before the hook ran.
GameApplication* theApplication();

// Deletes the application the hook made; theApplication() is null afterwards. A device host
// calls it when it ends the game, before the engine and the host bridge go.
void releaseApplication();

}  // namespace game

// Called by the host's loader with its runtime environment, which the game ignores. `host` is
// the bridge to the host's services. Replaces (and deletes) any application made before.
extern "C" void tarnwick_library_loaded(void* hostEnvironment, game::HostBridge* host);
