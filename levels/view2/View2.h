#pragma once
// Level 2.

#include <memory>

#include "levels/frame/LevelLayer.h"

namespace game {

class View2 : public LevelLayer {
 public:
  explicit View2(GameContext& context);
  static std::unique_ptr<View2> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) { return makeLevelScene<View2>(context, "View2"); }

 private:
  bool init();
};

}  // namespace game
