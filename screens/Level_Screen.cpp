/*
 * Lays out the five level cards, opens them as far as Level allows and starts the level that is
 * tapped. init() builds the cards before it applies Level to them, since unlocking works on the
 * card and lock sprites. A tap on an open card passes to chooseLevel(), which keeps the number in
 * Sel_Level and starts a timer; Replace_Scene() then reads that number and asks the context for
 * the scene.
 */
#include "screens/Level_Screen.h"

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/PictureActions.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "platform/ButtonFeedback.h"
#include "platform/DesignSpace.h"
#include "platform/GameGlobals.h"
#include "platform/TouchLog.h"
#include "screens/HelloWorld.h"

namespace game {

using namespace eng;

namespace {
// Entry 0 is a filler so that the level number is the index, as in Ls_Lvl and Ls_Lock.
constexpr Vec2 kCardPositions[6] = {{}, {190, 414}, {515, 293}, {809, 468}, {189, 155}, {810, 130}};

std::unique_ptr<Action> levelPulse(float rx, float ry) { return pulse(rx, ry, 0.9f, 0.5, 0.6); }
}  // namespace

bool Level_Screen::init() {
  Log_Index = 1;
  Sel_Level = 0;
  textures().purgeUnused();
  readDesignRatios();
  const DesignSpace design = this->design();

  LS_BG = addBackground("LS_BG.png");

  LS_Bat = addDesignSprite("LS_Bat_Anim_1.png", 1100, 766);
  LS_Bat->runAction(repeatForever(animate(pictureSeries(textures(), "LS_Bat_Anim_%d.png", 1, 8), 0.5)));
  // The bat crosses the screen in 10 seconds, then is hidden while a move that takes no time puts
  // it back at its start, so the return is not seen.
  LS_Bat->runAction(repeatForever(
      sequence(show(), moveTo(10.0, design.at(10, 1)), hide(), moveTo(0, design.at(1100, 766)))));

  buildLevelCards();
  Home_Btn = addDesignSprite("Home.png", 45, 624);
  More_Btn = addDesignSprite("More_games.png", 982, 624);
  More_Btn->runAction(wobble(SCALE_RATIO_X, SCALE_RATIO_Y));
  unlockByProgress();

  if (MUSIC == 1) audio().setBackgroundMusicVolume(0.3f);
  listenToTouches();
  listenToKeys();
  return true;
}

void Level_Screen::buildLevelCards() {
  for (int k = 1; k <= 5; ++k) {
    Ls_Lvl[k] = addDesignSprite(formatString("LS_Lvl_%d.png", k), 100000, 100000);
    auto lock = Sprite::create(textures(), "Ls_Lock.png");
    // The lock is the card's child, so half the card's content size centres it, and it follows the
    // card when that moves or pulses.
    const Size card = Ls_Lvl[k]->getContentSize();
    lock->setPosition(card.width / 2, card.height / 2);
    Ls_Lock[k] = Ls_Lvl[k]->addChild(std::move(lock));
  }
  Ls_Lvl[1]->runAction(levelPulse(SCALE_RATIO_X, SCALE_RATIO_Y));
  for (int k = 1; k <= 5; ++k)
    Ls_Lvl[k]->setPosition(kCardPositions[k].x * SCALE_RATIO_X, kCardPositions[k].y * SCALE_RATIO_Y);
}

// Level k is open when k <= Level + 1; the next one pulses, the ones before it stand still.
void Level_Screen::unlockByProgress() {
  Ls_Lock[1]->setVisible(false);
  // With Level 2 this is 3: locks 2 and 3 go, cards 1 and 2 stop and card 3 pulses. With Level 5
  // the cap keeps the index within the arrays, all cards are open and none pulses.
  const int open = std::min(Level + 1, 5);
  for (int k = 2; k <= open; ++k) Ls_Lock[k]->setVisible(false);
  if (Level < 1) return;
  for (int k = 1; k <= std::min(Level, 5); ++k) Ls_Lvl[k]->stopAllActions();
  if (Level < 5) Ls_Lvl[Level + 1]->runAction(levelPulse(SCALE_RATIO_X, SCALE_RATIO_Y));
}

bool Level_Screen::onTouchBegan(const Touch& touch) {
  const Vec2 p = convertToNodeSpace(touch.location);
  if (Home_Btn->getBoundingBox().containsPoint(p)) {
    playSound("x_info.mp3");
    Home_Btn->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
    director().replaceScene(HelloWorld::createScene(context_), 0.5f);
    return true;
  }
  if (More_Btn->getBoundingBox().containsPoint(p)) {
    playSound("x_info.mp3");
    More_Btn->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
    context_.host.hideBannerAd();
    return true;
  }
  for (int k = 1; k <= 5; ++k) {
    // Sel_Level stays 0 until the first accepted tap, so a second tap during the half-second delay
    // can't repeat the burst or change the level.
    if (Ls_Lvl[k]->getBoundingBox().containsPoint(p) && Sel_Level == 0 && !Ls_Lock[k]->isVisible()) {
      chooseLevel(k);
      break;
    }
  }
  return true;
}

void Level_Screen::chooseLevel(int k) {
  playSound("Sel_lvl.mp3");
  auto stars = ParticleSystem::create(context_.engine, "starsExplosion.plist");
  stars->setScale(SCALE_RATIO_X, SCALE_RATIO_Y);
  stars->setPosition(Ls_Lvl[k]->getPosition());
  addChild(std::move(stars), 0);
  Ls_Lvl[k]->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
  Sel_Level = k;
  scheduleOnce("Replace_Scene", [this](float dt) { Replace_Scene(dt); }, 0.5f);
}

void Level_Screen::Replace_Scene(float) {
  if (auto level = context_.makeLevel(Sel_Level)) director().replaceScene(std::move(level), 0.5f);
}

void Level_Screen::onTouchEnded(const Touch& touch) { logTouchEnd(*this, touch, "Ls_Lvl", Log_Index); }

void Level_Screen::onKeyReleased(KeyCode key) {
  if (key != KeyCode::Back) return;
  log("you pressed keyback");
  director().replaceScene(HelloWorld::createScene(context_), 0.5f);
}

}  // namespace game
