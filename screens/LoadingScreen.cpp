/*
 * Shows a timed progress bar and then hands over to the next scene. The bar measures time, not
 * work: a repeating timer calls loadingProcess(), which moves the bar until it is full, then ends
 * that timer and lets a one-shot timer call replaceScreen(). Only there is SEL_LVL read, to choose
 * the level selection, a level or the main menu.
 */
#include "screens/LoadingScreen.h"

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/PictureActions.h"
#include "engine/base/Log.h"
#include "platform/DesignSpace.h"
#include "platform/GameGlobals.h"
#include "screens/HelloWorld.h"
#include "screens/Level_Screen.h"

namespace game {

using namespace eng;

bool LoadingScreen::init() {
  Load_Percent = 0;
  context_.host.showBannerAd(1);
  readDesignRatios();
  const DesignSpace design = this->design();

  Load_BG = addBackground("Load_BG.png");
  Load_Portrait = addDesignSprite("loading_portrait.png", 512, 62, 0);
  const float dotX[3] = {707, 732, 759};
  for (int i = 0; i < 3; ++i) {
    Load_Dot[i] = addDesignSprite("Loadinddot.png", dotX[i], 37, 0);
    // The loops in startLoops() begin with a delay, so a dot left visible would show before its
    // first turn.
    Load_Dot[i]->setVisible(false);
  }
  Load_Bar_BG = addDesignSprite("Loadindbar_1.png", 508, 165, -1000);

  auto bar = ProgressBar::create(Sprite::create(textures(), "Loadindbar_2.png"));
  bar->setType(ProgressBar::Type::Bar);
  bar->setMidpoint({0, 0});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(0);
  bar->setScale(SCALE_RATIO_X, SCALE_RATIO_Y);
  bar->setPosition(design.at(508, 165));
  Load_Bar = addChild(std::move(bar), -1000);

  auto label = Label::create(context_.engine.fonts(), "fonts/arial.ttf", 30, formatString("%d  %%", Load_Percent),
                             TextAlign::Left);
  label->setScale(SCALE_RATIO_X, SCALE_RATIO_Y);
  label->setPosition(design.at(512, 384));
  Load_Label = addChild(std::move(label), -1000);

  Load_Circle = addDesignSprite("Load_Circle.png", 499, 398, 0);
  Load_Circle->setScale(design.mean());
  Load_Anim = addDesignSprite("Load_anim_1.png", 506, 365, 0);

  startLoops();
  schedule("loadingProcess", [this](float dt) { loadingProcess(dt); }, 0.1f);

  listenToTouches();
  return true;
}

// Takes every touch so nothing under the loading screen gets one; only moves are logged.
void LoadingScreen::onTouchMoved(const Touch& touch) { log("%3.0f %3.0f", touch.location.x, touch.location.y); }

void LoadingScreen::startLoops() {
  // Each dot's pair adds up to 1.5 seconds, so the dots appear one by one at 0.5, 0.8 and 1.0,
  // vanish together at 1.5 and stay in step.
  const double dotTimes[3][2] = {{0.5, 1.0}, {0.8, 0.7}, {1.0, 0.5}};
  for (int i = 0; i < 3; ++i)
    Load_Dot[i]->runAction(repeatForever(sequence(delayTime(dotTimes[i][0]), show(), delayTime(dotTimes[i][1]), hide())));
  Load_Circle->runAction(repeatForever(rotateBy(5.0, 360)));
  Load_Anim->runAction(repeatForever(animate(pictureSeries(textures(), "Load_anim_%d.png", 1, 5), 0.5)));
}

void LoadingScreen::loadingProcess(float) {
  // Whole steps of 1 reach 100 exactly. The 100th call fills the bar and sets the label to 99, as
  // the label takes the value before the step; the 101st lands here, about 10.1 seconds after the
  // start.
  if (Load_Bar->getPercentage() == 100) {
    unschedule("loadingProcess");
    scheduleOnce("replaceScreen", [this](float dt) { replaceScreen(dt); }, 0);
    return;
  }
  Load_Percent = int(Load_Bar->getPercentage());
  Load_Label->setString(formatString("%d %%", Load_Percent));
  Load_Bar->setPercentage(Load_Bar->getPercentage() + 1);
}

void LoadingScreen::replaceScreen(float) {
  std::unique_ptr<Scene> next;
  if (SEL_LVL == 1) {
    next = Level_Screen::createScene(context_);
  } else if (SEL_LVL >= 2 && SEL_LVL <= 6) {
    next = context_.makeLevel(SEL_LVL - 1);
  }
  if (!next) {  // 0 at launch, or any value outside 1 to 6
    // The music starts on this way to the menu; the back key on Level_Screen opens the menu
    // directly and leaves the track alone.
    audio().playBackgroundMusic("World Goes Round.mp3", true);
    next = HelloWorld::createScene(context_);
  }
  director().replaceScene(std::move(next), 0.5f);
}

}  // namespace game
