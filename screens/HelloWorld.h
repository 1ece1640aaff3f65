#pragma once
// The main menu: title, a pulsing Play button, the sound switch and a wobbling more-games
// button. Play goes through a loading screen to the level selection; the back key asks the host
// to close the app.

#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/GameContext.h"

namespace game {

class HelloWorld : public eng::Layer {
 public:
  explicit HelloWorld(GameContext& context);
  static std::unique_ptr<HelloWorld> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context);

  bool onTouchBegan(const eng::Touch& touch);
  void onTouchEnded(const eng::Touch& touch);
  void onKeyReleased(eng::KeyCode key);
  void call_java_func();

  float SCALE_RATIO_X = 0, SCALE_RATIO_Y = 0;
  int Log_Index = 0;
  eng::Sprite* Main_BG = nullptr;
  eng::Sprite* Main_Title = nullptr;
  eng::Sprite* Main_Play = nullptr;
  eng::Sprite* Main_Sound = nullptr;
  eng::Sprite* Main_More = nullptr;

 private:
  bool init();
  eng::Sprite* addDesignSprite(const char* picture, float x, float y);
  void toggleSound();

  GameContext& context_;
};

}  // namespace game
