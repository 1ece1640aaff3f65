#pragma once
// Level 5.

#include <memory>

#include "levels/frame/LevelLayer.h"

namespace game {

class View5 : public LevelLayer {
 public:
  explicit View5(GameContext& context);
  static std::unique_ptr<View5> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) { return makeLevelScene<View5>(context, "View5"); }

 private:
  bool init();
};

}  // namespace game
