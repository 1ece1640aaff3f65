// Level 1's third task: a popup offers four roses; the chosen one appears in the boy's hand,
// the popup closes and the boy hands the rose to the girl in a chain of skeleton animations.
//
//   from the choice  0 s choice · 1 s popup closes, the boy holds the rose · 1.5 s input free
//                    2 s first giving pose · 3 s the rose changes hands · 4.5 s both happy

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "levels/view1/View1.h"
#include "platform/ButtonFeedback.h"

namespace game {

using namespace eng;

namespace {
// The skeletons' rose slots by Rose_Choice; each slot's attachment has the slot's own name.
const char* const kRoseSlots[5] = {nullptr, "rose/yellow", "rose/pink", "rose/red", "rose/black"};
constexpr float kRoseX[5] = {0, 74, 202, 342, 475};  // local to the popup, at y 167
constexpr int kNoRose = 0;
}  // namespace

void View1::Set_Rose_Popup() {
  Rose_Popup = addPopup();
  Rose_Pop_Txt = addLocalSprite(*Rose_Popup, "V1_Rose_Pop_Txt.png", 287, 366);
  for (int i = 1; i <= 4; ++i)
    Panel_Rose[i] = addLocalSprite(*Rose_Popup, formatString("V1_Panel_Rose_%d.png", i), kRoseX[i], 167);
}

// The roses become choosable 0.8 s after the tap: 0.5 s of growing and 0.3 s of rest.
void View1::Open_T3_Popup(float) { openPopup(Rose_Popup, sequence(delayTime(0.3), callBack(&View1::RP_Touch_Enable))); }

void View1::RP_Touch_Enable(Node*) { Rose_Lock = false; }

void View1::chooseRose(Vec2 inPopup) {
  for (int i = 1; i <= 4; ++i) {
    if (!Panel_Rose[i]->getBoundingBox().containsPoint(inPopup) || Tool_Step != 4 || Rose_Lock) continue;
    addEffect("flowerFall_1.plist", 526, 371, 10);
    playSound("Cream.mp3");
    Panel_Rose[i]->runAction(pressBounce(1, 1));
    Rose_Lock = true;  // only the first of two quick taps counts
    Rose_Choice = i;
    log("%d", i);
    scheduleOnce("Close_T3_Popup", [this](float dt) { Close_T3_Popup(dt); }, 1);
  }
}

void View1::Close_T3_Popup(float) {
  closePopup(Rose_Popup);  // its Back_Touch_Enable only frees the input: the step is still 4
  switchAnimation(Boy, "Rose_EB", true, Rose_Choice);
  scheduleOnce("Give_Rose_Action", [this](float dt) { Give_Rose_Action(dt); }, 1);
}

void View1::Give_Rose_Action(float) {
  switchAnimation(Boy, "Give_Rose_1", false, Rose_Choice);
  switchAnimation(Girl, "Take_Rose_1", false, kNoRose);
  scheduleOnce("Give_Rose_Action1", [this](float dt) { Give_Rose_Action1(dt); }, 1);
}

// The rose changes hands.
void View1::Give_Rose_Action1(float) {
  switchAnimation(Boy, "Give_Rose_2", false, kNoRose);
  switchAnimation(Girl, "Take_Rose_2", false, Rose_Choice);
  scheduleOnce("Give_Rose_Action2", [this](float dt) { Give_Rose_Action2(dt); }, 1.5f);
}

void View1::Give_Rose_Action2(float) {
  switchAnimation(Boy, "Happy_EB", true, kNoRose);
  switchAnimation(Girl, "Happy_EB", true, Rose_Choice);  // she keeps it for the rest of the level
  Right_Mark[3]->setVisible(true);
  setStep(5);
}

// Every change of animation starts from the set-up pose, which hides the roses, so the rose
// slots are set again after it.
void View1::switchAnimation(SkeletonNode* who, const char* animation, bool loop, int rose) {
  who->clearTrack(0);
  who->setToSetupPose();
  who->setAnimation(0, animation, loop);
  showRose(who, rose);
}

void View1::showRose(SkeletonNode* who, int rose) {
  for (int i = 1; i <= 4; ++i) who->setAttachment(kRoseSlots[i], "");
  if (rose >= 1 && rose <= 4) who->setAttachment(kRoseSlots[rose], kRoseSlots[rose]);
}

}  // namespace game
