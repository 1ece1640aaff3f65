#pragma once
// Level 3.

#include <memory>

#include "levels/frame/LevelLayer.h"

namespace game {

class View3 : public LevelLayer {
 public:
  explicit View3(GameContext& context);
  static std::unique_ptr<View3> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) { return makeLevelScene<View3>(context, "View3"); }

 private:
  bool init();
};

}  // namespace game
