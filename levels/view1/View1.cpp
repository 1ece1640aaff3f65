#include "levels/view1/View1.h"

namespace game {

std::unique_ptr<View1> View1::create(GameContext& context) {
  auto layer = std::make_unique<View1>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View1::init() {
  beginBuild();
  endBuild();
  return true;
}

}  // namespace game
