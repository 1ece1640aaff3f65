#pragma once
// Helpers for the level scenarios: entering a level directly, placing touches in design
// coordinates at any window size, and reading the trace in the ways the level tests need.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "levels/frame/LevelLayer.h"
#include "support/GameHarness.h"

namespace testing_support {

// From launch through the loading screen to the main menu, then straight into level `n`
// (as Replay or the router would open it), its fade over.
template <class View>
View* enterLevel(GameHarness& game, int n) {
  game.goToMainMenu();
  game.engine().director().replaceScene(game.app().context()->makeLevel(n), 0.5f);
  game.waitForScene("View" + std::to_string(n));
  return game.layer<View>();
}

// A design point (1024 × 768 space) on the screen of the running window size.
inline eng::Vec2 screenAt(GameHarness& game, float x, float y) {
  const eng::Size s = game.engine().director().getVisibleSize();
  return {x * s.width / 1024, y * s.height / 768};
}

// Where a node's centre is on the screen now (sprites have their anchor in the middle).
inline eng::Vec2 centreOf(const eng::Node& node) {
  const eng::Size c = node.getContentSize();
  return node.convertToWorldSpace({c.width / 2, c.height / 2});
}

inline void tapNode(GameHarness& game, const eng::Node& node) { game.driver().tap(centreOf(node)); }

// Lines of `lines` that start with `prefix`.
inline std::vector<std::string> starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

inline int countOf(const std::vector<std::string>& lines, const std::string& line) {
  return int(std::count(lines.begin(), lines.end(), line));
}

// The trace without the touch-end layout lines, which every level writes on every touch.
inline std::vector<std::string> withoutLayoutLog(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.find("->setPosition(Vec2(SCALE_RATIO_X*") == std::string::npos) out.push_back(l);
  return out;
}

}  // namespace testing_support
