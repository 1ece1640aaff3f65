#pragma once
// The loading screen: shown at launch and between the menus and the levels. Fills its bar one
// percent every tenth of a second, then replaces itself by the scene SEL_LVL names.

#include <memory>

#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "platform/GameLayer.h"

namespace game {

class LoadingScreen : public GameLayer {
 public:
  explicit LoadingScreen(GameContext& context) : GameLayer(context) {}
  static std::unique_ptr<LoadingScreen> create(GameContext& context) { return buildLayer<LoadingScreen>(context); }
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) {
    return sceneWith<LoadingScreen>(context, "LoadingScreen");
  }

  void loadingProcess(float dt);
  void replaceScreen(float dt);
  void onTouchMoved(const eng::Touch& touch) override;

  int Load_Percent = 0;
  eng::Sprite* Load_BG = nullptr;
  eng::Sprite* Load_Portrait = nullptr;
  eng::Sprite* Load_Dot[3] = {};
  eng::Sprite* Load_Bar_BG = nullptr;
  eng::ProgressBar* Load_Bar = nullptr;
  eng::Label* Load_Label = nullptr;
  eng::Sprite* Load_Circle = nullptr;
  eng::Sprite* Load_Anim = nullptr;

 private:
  friend std::unique_ptr<LoadingScreen> buildLayer<LoadingScreen>(GameContext&);
  bool init();
  void startLoops();
};

}  // namespace game
