#include "levels/view2/View2.h"

namespace game {

namespace {
const LevelFrameSettings kFrame{.number = 2, .panelZ = 5, .moreZ = 5, .goOnRoute = 4};
}  // namespace

View2::View2(GameContext& context) : LevelLayer(context, kFrame) {}

std::unique_ptr<View2> View2::create(GameContext& context) {
  auto layer = std::make_unique<View2>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View2::init() {
  beginBuild();
  addBackground();
  setSettingPanel();
  endBuild();
  return true;
}

}  // namespace game
