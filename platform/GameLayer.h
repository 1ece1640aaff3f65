#pragma once
// The base of every screen and level layer: the game context, the design ratios, and the few
// steps every builder repeats (ratio-scaled sprites at design positions, the background centred
// on the visible size, registering the touch and key handlers).

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/DesignSpace.h"
#include "platform/GameContext.h"

namespace game {

class GameLayer : public eng::Layer {
 public:
  explicit GameLayer(GameContext& context);

  // Visible width / 1024 and height / 768, set by readDesignRatios().
  float SCALE_RATIO_X = 0, SCALE_RATIO_Y = 0;

 protected:
  void readDesignRatios();
  DesignSpace design() const;
  // Design space: a position (x, y) at (x × SCALE_RATIO_X, y × SCALE_RATIO_Y), a scale s as
  // s × SCALE_RATIO_X by s × SCALE_RATIO_Y.
  eng::Vec2 designAt(float x, float y) const { return {x * SCALE_RATIO_X, y * SCALE_RATIO_Y}; }
  void setDesignScale(eng::Node& node, float s = 1) const { node.setScale(s * SCALE_RATIO_X, s * SCALE_RATIO_Y); }
  // A sprite of `picture` with the ratio scales at design position (x, y), added at `z`.
  eng::Sprite* addDesignSprite(const std::string& picture, float x, float y, int z = 0);
  // The same, placed at the centre of the visible size (backgrounds).
  eng::Sprite* addBackground(const std::string& picture, int z = 0);
  // A child sprite of `parent` (panel, tray, popup) at raw local (x, y), scale 1.
  eng::Sprite* addLocalSprite(eng::Node& parent, const std::string& picture, float x, float y, int z = 0);
  // A particle effect of the layer at a design position with design scale 1; it removes itself.
  void addEffect(const std::string& plist, float x, float y, int z);
  // A sound effect, played only while sound is on; the id (0 when off).
  unsigned playSound(const std::string& file, bool loop = false);
  // Registers the handlers as a swallowing one-by-one touch listener and a key listener.
  void listenToTouches();
  void listenToKeys();

  virtual bool onTouchBegan(const eng::Touch&) { return true; }
  virtual void onTouchMoved(const eng::Touch&) {}
  virtual void onTouchEnded(const eng::Touch&) {}
  virtual void onKeyReleased(eng::KeyCode) {}

  eng::TextureCache& textures() { return context_.engine.textures(); }
  eng::AudioEngine& audio() { return context_.engine.audio(); }
  eng::Director& director() { return context_.engine.director(); }

  GameContext& context_;
};

// The static factory of a layer class: builds it and runs its builder; nothing if that fails.
template <class L>
std::unique_ptr<L> buildLayer(GameContext& context) {
  auto layer = std::make_unique<L>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

// The scene factory of a layer class: one new layer in a scene named after the class.
template <class L>
std::unique_ptr<eng::Scene> sceneWith(GameContext& context, const char* name) {
  auto scene = eng::Scene::create(name, context.engine.director().getVisibleSize());
  if (auto layer = L::create(context)) scene->addChild(std::move(layer));
  return scene;
}

}  // namespace game
