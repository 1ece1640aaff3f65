#pragma once
// What every level scene shares: the design ratios, the background, and the back key that
// returns to the level selection. The levels build their own play on top of it.

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/GameContext.h"

namespace game {

class LevelLayer : public eng::Layer {
 public:
  // `number` is the level (1–5); the scene is named "View<number>".
  LevelLayer(GameContext& context, int number);

  void onKeyReleased(eng::KeyCode key);

  float SCALE_RATIO_X = 0, SCALE_RATIO_Y = 0;

 protected:
  // Frame steps that open every builder: purge, ratios, background.
  void beginBuild();
  // Frame steps that close every builder: music volume, then the touch and key listeners.
  void endBuild();
  eng::Sprite* addDesignSprite(const std::string& picture, float x, float y, int z);

  virtual bool onTouchBegan(const eng::Touch& touch) { return true; }
  virtual void onTouchMoved(const eng::Touch& touch) {}
  virtual void onTouchEnded(const eng::Touch& touch) {}

  GameContext& context_;
  int number_;
  eng::Sprite* Level_BG = nullptr;
};

// Wraps a new level layer in a scene named after its class.
template <class View>
std::unique_ptr<eng::Scene> makeLevelScene(GameContext& context, const char* name) {
  auto scene = eng::Scene::create(name, context.engine.director().getVisibleSize());
  if (auto layer = View::create(context)) scene->addChild(std::move(layer));
  return scene;
}

}  // namespace game
