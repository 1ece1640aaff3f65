/*
 * Builds the main menu and acts on touches as they begin, not when they end. A touch is turned
 * into layer space and tried against Play, the sound switch and the more-games button in that
 * order, and the first hit wins. MUSIC and SEL_LVL are shared with other screens: the menu reads
 * and flips the first and sets the second for LoadingScreen to read.
 */
#include "screens/HelloWorld.h"

#include "engine/base/Log.h"
#include "platform/ButtonFeedback.h"
#include "platform/GameGlobals.h"
#include "screens/LoadingScreen.h"
#include "platform/TouchLog.h"

namespace game {

using namespace eng;

bool HelloWorld::init() {
  Log_Index = 1;
  textures().purgeUnused();
  readDesignRatios();

  Main_BG = addBackground("Main_BG.png");
  Main_Title = addDesignSprite("Main_Title.png", 519, 579);
  Main_Play = addDesignSprite("Main_Play.png", 533, 473);
  Main_Play->runAction(pulse(SCALE_RATIO_X, SCALE_RATIO_Y, 1.1f, 0.5, 0.5, 0.5));
  Main_Sound = addDesignSprite(MUSIC == 1 ? "Main_Sound.png" : "Main_Mute.png", 966, 59);
  Main_More = addDesignSprite("Main_More.png", 548, 158);
  Main_More->runAction(wobble(SCALE_RATIO_X, SCALE_RATIO_Y));

  if (MUSIC == 1) audio().setBackgroundMusicVolume(0.3f);
  listenToTouches();
  listenToKeys();
  return true;
}

bool HelloWorld::onTouchBegan(const Touch& touch) {
  const Vec2 p = convertToNodeSpace(touch.location);
  if (Main_Play->getBoundingBox().containsPoint(p)) {
    playSound("Play_sound.mp3");
    Main_Play->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
    // LoadingScreen picks its successor by this value: 1 leads to Level_Screen, whereas the 0 of
    // launch would lead back to this menu.
    SEL_LVL = 1;
    context_.host.showFullScreenAd();
    director().replaceScene(LoadingScreen::createScene(context_), 0.5f);
  } else if (Main_Sound->getBoundingBox().containsPoint(p)) {
    playSound("x_info.mp3");  // before the switch: switching off is heard, on is silent
    Main_Sound->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
    toggleSound();
  } else if (Main_More->getBoundingBox().containsPoint(p)) {
    playSound("x_info.mp3");
    Main_More->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
    context_.host.hideBannerAd();
  }
  return true;
}

// Only the volume changes, so the music is muted rather than stopped. MUSIC, the volume and the
// button's picture must change together, as init() goes by MUSIC alone when the menu is built
// again.
void HelloWorld::toggleSound() {
  if (MUSIC == 1) {
    MUSIC = 0;
    audio().setBackgroundMusicVolume(0);
    Main_Sound->setTexture(textures(), "Main_Mute.png");
  } else {
    MUSIC = 1;
    audio().setBackgroundMusicVolume(0.3f);
    Main_Sound->setTexture(textures(), "Main_Sound.png");
  }
}

void HelloWorld::onTouchEnded(const Touch& touch) { logTouchEnd(*this, touch, "Ls_Lvl", Log_Index); }

void HelloWorld::onKeyReleased(KeyCode key) {
  if (key != KeyCode::Back) return;
  log("you pressed keyback");
  call_java_func();
}

void HelloWorld::call_java_func() {
  if (context_.host.hasExitByBackKey()) context_.host.exitByBackKey();
}

}  // namespace game
