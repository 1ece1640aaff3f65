#include "levels/view2/View2.h"

namespace game {

std::unique_ptr<View2> View2::create(GameContext& context) {
  auto layer = std::make_unique<View2>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View2::init() {
  beginBuild();
  endBuild();
  return true;
}

}  // namespace game
