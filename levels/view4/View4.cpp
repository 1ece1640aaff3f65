#include "levels/view4/View4.h"

namespace game {

std::unique_ptr<View4> View4::create(GameContext& context) {
  auto layer = std::make_unique<View4>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View4::init() {
  beginBuild();
  endBuild();
  return true;
}

}  // namespace game
