#pragma once
// The main menu: title, a pulsing Play button, the sound switch and a wobbling more-games
// button. Play goes through a loading screen to the level selection; the back key asks the host
// to close the app.

#include <memory>

#include "platform/GameLayer.h"

namespace game {

class HelloWorld : public GameLayer {
 public:
  explicit HelloWorld(GameContext& context) : GameLayer(context) {}
  static std::unique_ptr<HelloWorld> create(GameContext& context) { return buildLayer<HelloWorld>(context); }
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) { return sceneWith<HelloWorld>(context, "HelloWorld"); }

  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;
  void onKeyReleased(eng::KeyCode key) override;
  void call_java_func();

  int Log_Index = 0;
  eng::Sprite* Main_BG = nullptr;
  eng::Sprite* Main_Title = nullptr;
  eng::Sprite* Main_Play = nullptr;
  eng::Sprite* Main_Sound = nullptr;
  eng::Sprite* Main_More = nullptr;

 private:
  friend std::unique_ptr<HelloWorld> buildLayer<HelloWorld>(GameContext&);
  bool init();
  void toggleSound();
};

}  // namespace game
