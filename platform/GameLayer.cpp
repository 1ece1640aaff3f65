/*
 * Creates sprites and effects at design positions and routes touches and keys to the virtual
 * handlers. The ratios start at 0, so readDesignRatios() must run before anything is added through
 * the design helpers; otherwise nodes get scale 0 at the origin.
 */
#include "platform/GameLayer.h"

#include "engine/scene/ParticleSystem.h"
#include "platform/Sound.h"

namespace game {

using namespace eng;

GameLayer::GameLayer(GameContext& context)
    : Layer(context.engine.director().getVisibleSize()), context_(context) {}

void GameLayer::readDesignRatios() {
  const DesignSpace d(director().getVisibleSize());
  SCALE_RATIO_X = d.ratioX;
  SCALE_RATIO_Y = d.ratioY;
}

// Computed afresh from the visible size, so it does not depend on readDesignRatios() having run.
DesignSpace GameLayer::design() const { return DesignSpace(context_.engine.director().getVisibleSize()); }

Sprite* GameLayer::addDesignSprite(const std::string& picture, float x, float y, int z) {
  auto sprite = Sprite::create(textures(), picture);
  setDesignScale(*sprite);
  sprite->setPosition(designAt(x, y));
  return addChild(std::move(sprite), z);
}

// No ratio is applied here: the parent's own scale already stretches its children.
Sprite* GameLayer::addLocalSprite(Node& parent, const std::string& picture, float x, float y, int z) {
  auto sprite = Sprite::create(textures(), picture);
  sprite->setPosition(x, y);
  return parent.addChild(std::move(sprite), z);
}

void GameLayer::addEffect(const std::string& plist, float x, float y, int z) {
  auto effect = ParticleSystem::create(context_.engine, plist);
  setDesignScale(*effect);
  effect->setPosition(designAt(x, y));
  addChild(std::move(effect), z);
}

unsigned GameLayer::playSound(const std::string& file, bool loop) { return game::playSound(audio(), file, loop); }

Sprite* GameLayer::addBackground(const std::string& picture, int z) {
  Sprite* background = addDesignSprite(picture, 0, 0, z);
  const Size visible = director().getVisibleSize();
  // The visible size is already in screen points, so this bypasses designAt(), which would apply
  // the ratios a second time.
  background->setPosition(visible.width / 2, visible.height / 2);
  return background;
}

void GameLayer::listenToTouches() {
  TouchListener touch;
  // The lambdas call virtual methods on this, so a subclass's overrides receive the touches.
  touch.began = [this](const Touch& t) { return onTouchBegan(t); };
  touch.moved = [this](const Touch& t) { onTouchMoved(t); };
  touch.ended = [this](const Touch& t) { onTouchEnded(t); };
  addTouchListener(std::move(touch));
}

void GameLayer::listenToKeys() {
  addKeyListener({[this](KeyCode key) { onKeyReleased(key); }});
}

}  // namespace game
