#include "levels/view3/View3.h"

namespace game {

namespace {
const LevelFrameSettings kFrame{.number = 3,
                                .panelZ = 0,
                                .moreZ = 0,
                                .goOnLit = true,
                                .goOnRoute = 5,
                                .hasCamera = true,
                                .recordOnPanelBuilt = true};
}  // namespace

View3::View3(GameContext& context) : LevelLayer(context, kFrame) {}

std::unique_ptr<View3> View3::create(GameContext& context) {
  auto layer = std::make_unique<View3>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View3::init() {
  beginBuild();
  addBackground();
  setSettingPanel();
  endBuild();
  return true;
}

}  // namespace game
