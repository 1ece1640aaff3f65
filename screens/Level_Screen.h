#pragma once
// The level selection: five level cards, locked beyond the next level to play, the next one
// pulsing. A tap on an open card opens that level directly half a second later.

#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/GameContext.h"

namespace game {

class Level_Screen : public eng::Layer {
 public:
  explicit Level_Screen(GameContext& context);
  static std::unique_ptr<Level_Screen> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context);

  bool onTouchBegan(const eng::Touch& touch);
  void onTouchEnded(const eng::Touch& touch);
  void onKeyReleased(eng::KeyCode key);
  void Replace_Scene(float dt);

  float SCALE_RATIO_X = 0, SCALE_RATIO_Y = 0;
  int Log_Index = 0;
  int Sel_Level = 0;
  eng::Sprite* LS_BG = nullptr;
  eng::Sprite* LS_Bat = nullptr;
  eng::Sprite* Ls_Lvl[6] = {};   // [1]..[5]
  eng::Sprite* Ls_Lock[6] = {};  // [1]..[5]
  eng::Sprite* Home_Btn = nullptr;
  eng::Sprite* More_Btn = nullptr;

 private:
  bool init();
  eng::Sprite* addDesignSprite(const char* picture, float x, float y);
  void buildLevelCards();
  void unlockByProgress();
  void chooseLevel(int k);

  GameContext& context_;
};

}  // namespace game
