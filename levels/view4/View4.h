#pragma once
// Level 4.

#include <memory>

#include "levels/frame/LevelLayer.h"

namespace game {

class View4 : public LevelLayer {
 public:
  explicit View4(GameContext& context);
  static std::unique_ptr<View4> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) { return makeLevelScene<View4>(context, "View4"); }

 private:
  bool init();
};

}  // namespace game
