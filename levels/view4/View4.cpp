#include "levels/view4/View4.h"

namespace game {

namespace {
const LevelFrameSettings kFrame{.number = 4,
                                .panelZ = 0,
                                .moreZ = 16,
                                .goOnRoute = 6,
                                .stopEffectsBeforeLeaving = true};
}  // namespace

View4::View4(GameContext& context) : LevelLayer(context, kFrame) {}

std::unique_ptr<View4> View4::create(GameContext& context) {
  auto layer = std::make_unique<View4>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View4::init() {
  beginBuild();
  addBackground();
  setSettingPanel();
  endBuild();
  return true;
}

}  // namespace game
