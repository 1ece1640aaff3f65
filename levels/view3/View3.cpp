#include "levels/view3/View3.h"

namespace game {

std::unique_ptr<View3> View3::create(GameContext& context) {
  auto layer = std::make_unique<View3>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View3::init() {
  beginBuild();
  endBuild();
  return true;
}

}  // namespace game
