#include "levels/view5/View5.h"

namespace game {

namespace {
const LevelFrameSettings kFrame{.number = 5,
                                .panelZ = 0,
                                .moreZ = 16,
                                .doneButton = true,
                                .goOnRoute = 1,
                                .hasCamera = true};
}  // namespace

View5::View5(GameContext& context) : LevelLayer(context, kFrame) {}

std::unique_ptr<View5> View5::create(GameContext& context) {
  auto layer = std::make_unique<View5>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View5::init() {
  beginBuild();
  addBackground();
  recordLevelCompleted();  // entering the last level completes the game
  setSettingPanel();
  endBuild();
  return true;
}

}  // namespace game
