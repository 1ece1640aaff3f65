#include "levels/frame/LevelLayer.h"

#include "engine/base/Log.h"
#include "platform/DesignSpace.h"
#include "platform/GameGlobals.h"
#include "screens/Level_Screen.h"

namespace game {

using namespace eng;

LevelLayer::LevelLayer(GameContext& context, int number)
    : Layer(context.engine.director().getVisibleSize()), context_(context), number_(number) {}

void LevelLayer::beginBuild() {
  context_.engine.textures().purgeUnused();
  const Size visible = context_.engine.director().getVisibleSize();
  const DesignSpace design(visible);
  SCALE_RATIO_X = design.ratioX;
  SCALE_RATIO_Y = design.ratioY;
  Level_BG = addDesignSprite(formatString("View%d_BG.png", number_), 0, 0, 0);
  Level_BG->setPosition(visible.width / 2, visible.height / 2);
}

void LevelLayer::endBuild() {
  if (MUSIC == 1) context_.engine.audio().setBackgroundMusicVolume(0.3f);
  TouchListener touch;
  touch.began = [this](const Touch& t) { return onTouchBegan(t); };
  touch.moved = [this](const Touch& t) { onTouchMoved(t); };
  touch.ended = [this](const Touch& t) { onTouchEnded(t); };
  addTouchListener(std::move(touch));
  addKeyListener({[this](KeyCode key) { onKeyReleased(key); }});
}

Sprite* LevelLayer::addDesignSprite(const std::string& picture, float x, float y, int z) {
  auto sprite = Sprite::create(context_.engine.textures(), picture);
  sprite->setScale(SCALE_RATIO_X, SCALE_RATIO_Y);
  sprite->setPosition(x * SCALE_RATIO_X, y * SCALE_RATIO_Y);
  return addChild(std::move(sprite), z);
}

void LevelLayer::onKeyReleased(KeyCode key) {
  if (key != KeyCode::Back) return;
  log("you pressed keyback");
  context_.engine.director().replaceScene(Level_Screen::createScene(context_), 0.5f);
}

}  // namespace game
