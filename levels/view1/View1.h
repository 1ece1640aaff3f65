#pragma once
// Level 1.

#include <memory>

#include "levels/frame/LevelLayer.h"

namespace game {

class View1 : public LevelLayer {
 public:
  explicit View1(GameContext& context);
  static std::unique_ptr<View1> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) { return makeLevelScene<View1>(context, "View1"); }

 private:
  bool init();
};

}  // namespace game
