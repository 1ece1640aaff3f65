#include "screens/HelloWorld.h"

#include "engine/base/Log.h"
#include "platform/ButtonFeedback.h"
#include "platform/DesignSpace.h"
#include "platform/GameGlobals.h"
#include "platform/Sound.h"
#include "screens/LoadingScreen.h"
#include "platform/TouchLog.h"

namespace game {

using namespace eng;

HelloWorld::HelloWorld(GameContext& context)
    : Layer(context.engine.director().getVisibleSize()), context_(context) {}

std::unique_ptr<HelloWorld> HelloWorld::create(GameContext& context) {
  auto layer = std::make_unique<HelloWorld>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

std::unique_ptr<Scene> HelloWorld::createScene(GameContext& context) {
  auto scene = Scene::create("HelloWorld", context.engine.director().getVisibleSize());
  if (auto layer = create(context)) scene->addChild(std::move(layer));
  return scene;
}

Sprite* HelloWorld::addDesignSprite(const char* picture, float x, float y) {
  auto sprite = Sprite::create(context_.engine.textures(), picture);
  sprite->setScale(SCALE_RATIO_X, SCALE_RATIO_Y);
  sprite->setPosition(x * SCALE_RATIO_X, y * SCALE_RATIO_Y);
  return addChild(std::move(sprite), 0);
}

bool HelloWorld::init() {
  Log_Index = 1;
  context_.engine.textures().purgeUnused();
  const Size visible = context_.engine.director().getVisibleSize();
  const DesignSpace design(visible);
  SCALE_RATIO_X = design.ratioX;
  SCALE_RATIO_Y = design.ratioY;

  Main_BG = addDesignSprite("Main_BG.png", 0, 0);
  Main_BG->setPosition(visible.width / 2, visible.height / 2);
  Main_Title = addDesignSprite("Main_Title.png", 519, 579);
  Main_Play = addDesignSprite("Main_Play.png", 533, 473);
  Main_Play->runAction(pulse(SCALE_RATIO_X, SCALE_RATIO_Y, 1.1f, 0.5, 0.5, 0.5));
  Main_Sound = addDesignSprite(MUSIC == 1 ? "Main_Sound.png" : "Main_Mute.png", 966, 59);
  Main_More = addDesignSprite("Main_More.png", 548, 158);
  Main_More->runAction(wobble(SCALE_RATIO_X, SCALE_RATIO_Y));

  if (MUSIC == 1) context_.engine.audio().setBackgroundMusicVolume(0.3f);

  TouchListener touch;
  touch.began = [this](const Touch& t) { return onTouchBegan(t); };
  touch.moved = [](const Touch&) {};
  touch.ended = [this](const Touch& t) { onTouchEnded(t); };
  addTouchListener(std::move(touch));
  addKeyListener({[this](KeyCode key) { onKeyReleased(key); }});
  return true;
}

bool HelloWorld::onTouchBegan(const Touch& touch) {
  const Vec2 p = convertToNodeSpace(touch.location);
  AudioEngine& audio = context_.engine.audio();
  if (Main_Play->getBoundingBox().containsPoint(p)) {
    playSound(audio, "Play_sound.mp3");
    Main_Play->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
    SEL_LVL = 1;
    context_.host.showFullScreenAd();
    context_.engine.director().replaceScene(LoadingScreen::createScene(context_), 0.5f);
  } else if (Main_Sound->getBoundingBox().containsPoint(p)) {
    playSound(audio, "x_info.mp3");  // before the switch: switching off is heard, on is silent
    Main_Sound->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
    toggleSound();
  } else if (Main_More->getBoundingBox().containsPoint(p)) {
    playSound(audio, "x_info.mp3");
    Main_More->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
    context_.host.hideBannerAd();
  }
  return true;
}

void HelloWorld::toggleSound() {
  AudioEngine& audio = context_.engine.audio();
  if (MUSIC == 1) {
    MUSIC = 0;
    audio.setBackgroundMusicVolume(0);
    Main_Sound->setTexture(context_.engine.textures(), "Main_Mute.png");
  } else {
    MUSIC = 1;
    audio.setBackgroundMusicVolume(0.3f);
    Main_Sound->setTexture(context_.engine.textures(), "Main_Sound.png");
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
