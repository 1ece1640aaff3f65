// Level 1's last two tasks: a diary in which a pen writes six lines by itself (3 s each, the
// pencil sound looping), then the written diary with two decoration buttons. When both
// decorations are on the page the popup closes and the level ends.

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/PictureActions.h"
#include "engine/base/Log.h"
#include "levels/view1/View1.h"
#include "platform/ButtonFeedback.h"

namespace game {

using namespace eng;

namespace {
constexpr double kLineSeconds = 3;

struct DiaryLine {
  Vec2 bar;                // the progress bar in the writing popup
  Vec2 penStart, penEnd;   // the pen's path over it
  Vec2 text;               // the finished line in the decorating popup
};
// All local to their popups ([0] unused).
constexpr DiaryLine kLines[7] = {
    {},
    {{189, 273}, {192, 301}, {340, 301}, {238, 297}},
    {{189, 240}, {189, 262}, {341, 262}, {238, 268}},
    {{149, 207}, {187, 232}, {265, 232}, {202, 234}},
    {{151, 175}, {189, 200}, {268, 200}, {204, 202}},
    {{363, 269}, {362, 294}, {518, 294}, {414, 295}},
    {{366, 240}, {362, 262}, {528, 262}, {415, 266}},
};
}  // namespace

void View1::Set_Tool4_Popup() {
  T4_Popup = addPopup();
  T4_Diary = addLocalSprite(*T4_Popup, "V1_Diary.png", 280, 213);
  for (int i = 1; i <= 6; ++i) {
    auto bar = ProgressBar::create(Sprite::create(context_.engine.textures(), formatString("V1_Msg_%d.png", i)));
    bar->setType(ProgressBar::Type::Bar);
    bar->setMidpoint({0, 0});       // revealed from the left edge
    bar->setBarChangeRate({1, 0});  // to the right, over the full height
    bar->setPercentage(0);
    bar->setPosition(kLines[i].bar);
    Msg_Bar[i] = T4_Popup->addChild(std::move(bar));
  }
  Pen_Use = addLocalSprite(*T4_Popup, "V1_Pen_Use.png", kLines[1].penStart.x, kLines[1].penStart.y);
}

void View1::Set_Tool5_Popup() {
  T5_Popup = addPopup();
  T5_Diary = addLocalSprite(*T5_Popup, "V1_Diary.png", 332, 213);
  for (int i = 1; i <= 6; ++i)
    T5_Msg[i] = addLocalSprite(*T5_Popup, formatString("V1_Msg_%d.png", i), kLines[i].text.x, kLines[i].text.y);
  Love_Used = addLocalSprite(*T5_Popup, "V1_i_love_you_used.png", 329, 336);
  Love_Used->setVisible(false);
  Pattern_Used = addLocalSprite(*T5_Popup, "V1_Pattern_Used.png", 334, 214);
  Pattern_Used->setVisible(false);
  D_Btn1 = addLocalSprite(*T5_Popup, "V1_D_Btn1.png", 71, 270);
  D_Btn2 = addLocalSprite(*T5_Popup, "V1_D_Btn2.png", 71, 151);
}

// --- writing ----------------------------------------------------------------------------

void View1::Open_T4_Popup(float) { openPopup(T4_Popup, callBack(&View1::T4_Pen_Action1)); }

// The first line is carried by the pen's move, which starts where the pen stands; from the
// second line on the bar's progress carries the chain.
void View1::T4_Pen_Action1(Node*) {
  playSound("PencilSounds.mp3", true);
  Msg_Bar[1]->runAction(progressTo(kLineSeconds, 100));
  Pen_Use->runAction(sequence(moveTo(kLineSeconds, kLines[1].penEnd), callBack(&View1::T4_Pen_Action2)));
}

void View1::T4_Pen_Action2(Node*) { writeLine(2); }
void View1::T4_Pen_Action3(Node*) { writeLine(3); }
void View1::T4_Pen_Action4(Node*) { writeLine(4); }
void View1::T4_Pen_Action5(Node*) { writeLine(5); }
void View1::T4_Pen_Action6(Node*) { writeLine(6); }

void View1::writeLine(int line) {
  static constexpr void (View1::*kNext[7])(Node*) = {nullptr,
                                                      &View1::T4_Pen_Action2,
                                                      &View1::T4_Pen_Action3,
                                                      &View1::T4_Pen_Action4,
                                                      &View1::T4_Pen_Action5,
                                                      &View1::T4_Pen_Action6,
                                                      &View1::T4_Pen_Action7};
  Pen_Use->setPosition(kLines[line].penStart);
  Pen_Use->runAction(moveTo(kLineSeconds, kLines[line].penEnd));
  Msg_Bar[line]->runAction(sequence(progressTo(kLineSeconds, 100), callBack(kNext[line])));
}

void View1::T4_Pen_Action7(Node*) {
  context_.engine.audio().stopAllEffects();  // ends the looping pencil sound
  playSound("star_exploding.mp3");
  addEffect("explosion_1.plist", 512, 384, 10);
  Right_Mark[4]->setVisible(true);
  Pen_Use->setVisible(false);
  scheduleOnce("Close_T4_Popup", [this](float dt) { Close_T4_Popup(dt); }, 1);
}

void View1::Close_T4_Popup(float) {
  setStep(6);
  closePopup(T4_Popup);  // its Back_Touch_Enable lets tool 5 pulse
}

// --- decorating -------------------------------------------------------------------------

// No call-back: the buttons answer from the tap on tool 5 on.
void View1::Open_T5_Popup(float) { openPopup(T5_Popup, nullptr); }

// Each button answers once, while its picture is still hidden; either order works.
void View1::tapDecorations(Vec2 inPopup) {
  if (D_Btn1->getBoundingBox().containsPoint(inPopup) && Tool_Step == 7 && !Love_Used->isVisible())
    decorate(D_Btn1, Love_Used);
  if (D_Btn2->getBoundingBox().containsPoint(inPopup) && Tool_Step == 7 && !Pattern_Used->isVisible())
    decorate(D_Btn2, Pattern_Used);
}

void View1::decorate(Sprite* button, Sprite* picture) {
  playSound("Candel.mp3");
  picture->setVisible(true);
  button->runAction(pressBounce(1, 1));
  if (!Love_Used->isVisible() || !Pattern_Used->isVisible()) return;
  completionEarned();  // recorded once the panel has slid out, or on leaving
  playSound("star_exploding.mp3");
  addEffect("explosion_1.plist", 512, 384, 10);
  scheduleOnce("Close_T5_Popup", [this](float dt) { Close_T5_Popup(dt); }, 1);
}

void View1::Close_T5_Popup(float) {
  Right_Mark[5]->setVisible(true);
  closePopup(T5_Popup);  // with the step at 7 its Back_Touch_Enable slides the panel out
}

}  // namespace game
