#pragma once
// The level selection: five level cards, locked beyond the next level to play, the next one
// pulsing. A tap on an open card opens that level directly half a second later.

#include <memory>

#include "platform/GameLayer.h"

namespace game {

class Level_Screen : public GameLayer {
 public:
  explicit Level_Screen(GameContext& context) : GameLayer(context) {}
  static std::unique_ptr<Level_Screen> create(GameContext& context) { return buildLayer<Level_Screen>(context); }
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) {
    return sceneWith<Level_Screen>(context, "Level_Screen");
  }

  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;
  void onKeyReleased(eng::KeyCode key) override;
  void Replace_Scene(float dt);

  int Log_Index = 0;
  int Sel_Level = 0;
  eng::Sprite* LS_BG = nullptr;
  eng::Sprite* LS_Bat = nullptr;
  eng::Sprite* Ls_Lvl[6] = {};   // [1]..[5]
  eng::Sprite* Ls_Lock[6] = {};  // [1]..[5]
  eng::Sprite* Home_Btn = nullptr;
  eng::Sprite* More_Btn = nullptr;

 private:
  friend std::unique_ptr<Level_Screen> buildLayer<Level_Screen>(GameContext&);
  bool init();
  void buildLevelCards();
  void unlockByProgress();
  void chooseLevel(int k);
};

}  // namespace game
