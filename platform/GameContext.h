#pragma once
// What every screen and level is built with: the engine's services, the host bridge, and the
// factories of the scenes that sit above the screens (the five levels), which the application
// fills in so that the router and the level selection can open them.

#include <array>
#include <functional>
#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/HostBridge.h"

namespace game {

struct GameContext;
using SceneFactory = std::function<std::unique_ptr<eng::Scene>(GameContext&)>;

struct GameContext {
  eng::Engine& engine;
  HostBridge& host;
  std::array<SceneFactory, 6> levels{};  // [1]..[5] make View1..View5; [0] unused

  // The scene of level `n` (1–5), or nullptr for any other value or a missing factory.
  std::unique_ptr<eng::Scene> makeLevel(int n) {
    if (n < 1 || n > 5 || !levels[size_t(n)]) return nullptr;
    return levels[size_t(n)](*this);
  }
};

}  // namespace game
