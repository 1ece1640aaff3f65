#include "levels/view1/View1.h"

namespace game {

namespace {
const LevelFrameSettings kFrame{.number = 1, .panelZ = 0, .moreZ = 16, .goOnRoute = 3, .goOnAfterMoreHit = true};
}  // namespace

View1::View1(GameContext& context) : LevelLayer(context, kFrame) {}

std::unique_ptr<View1> View1::create(GameContext& context) {
  auto layer = std::make_unique<View1>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View1::init() {
  beginBuild();
  addBackground();
  setSettingPanel();
  endBuild();
  return true;
}

}  // namespace game
