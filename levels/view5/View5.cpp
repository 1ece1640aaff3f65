#include "levels/view5/View5.h"

namespace game {

std::unique_ptr<View5> View5::create(GameContext& context) {
  auto layer = std::make_unique<View5>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View5::init() {
  beginBuild();
  endBuild();
  return true;
}

}  // namespace game
