#pragma once
// The loading screen: shown at launch and between the menus and the levels. Fills its bar one
// percent every tenth of a second, then replaces itself by the scene SEL_LVL names.

#include <memory>

#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/GameContext.h"

namespace game {

class LoadingScreen : public eng::Layer {
 public:
  explicit LoadingScreen(GameContext& context);
  static std::unique_ptr<LoadingScreen> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context);

  void loadingProcess(float dt);
  void replaceScreen(float dt);

  float SCALE_RATIO_X = 0, SCALE_RATIO_Y = 0;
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
  bool init();
  eng::Sprite* addDesignSprite(const char* picture, float x, float y, int z);
  void startLoops();

  GameContext& context_;
};

}  // namespace game
