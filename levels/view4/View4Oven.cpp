// Level 4's oven, steps 8 to 17: the batter poured from the bowl into the tin, the oven called
// in, the tin put in behind the door, 3 s of baking, and the baked cake lifted out onto the
// serving plate, after which the oven leaves and the decoration buttons rise.
//
// The tin exists twice, outside (CB_*, layer sprites) and inside the oven (Oven_CB_*, children
// of the oven); moving it in or out shows one set and hides the other. None of the oven taps
// makes the level busy: the next one is accepted as soon as the step has changed.

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "levels/view4/View4.h"
#include "levels/view4/View4Layout.h"

namespace game {

using namespace eng;
using namespace view4;

// --- the bowl into the tin --------------------------------------------------------------

// The bowl's batter layer travels with its back and front, above the table items.
void View4::takeBowl(Vec2 p) {
  putHandAway();
  playSound("drops-bottle 2.mp3");
  Tool_In_Use = true;
  for (Sprite* s : {Bowel_Back, Bowel_Milk, Bowel_Front}) reorderChild(s, 5);
  for (Sprite* s : {Bowel_Front, Bowel_Milk, Bowel_Back}) s->setPosition(p);
  Bowel_Shdow->setVisible(false);
  Tool_Drag = kBowl;
}

void View4::dragBowl(Vec2 p) {
  for (Sprite* s : {Bowel_Back, Bowel_Milk, Bowel_Front, Tool_Dummy}) s->setPosition(p);
  if (touches(Tin_Dummy)) pourIntoTin();
}

// The pour lasts 2.5 s whatever the finger does.
void View4::pourIntoTin() {
  playSound("smear_cream.mp3", true);
  Pour_Mixer = addPour("pour_mixer.plist", {148, 315}, 5);
  Tool_Drag = 100 * kBowl;
  for (Sprite* s : {Bowel_Back, Bowel_Milk, Bowel_Front}) {
    s->setRotation(65);
    s->setPosition(designAt(59, 372));
  }
  Bowel_Milk->runAction(scaleTo(2.3, 0));
  CB_Lqd->runAction(sequence(delayTime(0.5), scaleTo(2, 1.5f * SCALE_RATIO_X, 1.5f * SCALE_RATIO_Y),
                             callBack(&View4::All_Tool_Complet_Action)));
}

void View4::slideBowlOff() {
  stopEffects();
  setStep(9);
  for (Sprite* s : {Bowel_Back, Bowel_Front, Bowel_Milk}) s->setRotation(0);
  const auto offLeft = [this](const Sprite* s) { return moveTo(0.5, {-200 * SCALE_RATIO_X, s->getPosition().y}); };
  Bowel_Back->runAction(sequence(offLeft(Bowel_Back), callBack(&View4::All_Touch_Enable)));
  Bowel_Front->runAction(offLeft(Bowel_Front));
  Bowel_Milk->runAction(offLeft(Bowel_Milk));
}

// The bowl keeps z 5 after a release.
void View4::settleBowl() {
  if (Tool_Step == 8) {
    Tool_Drag = kDragIdle;
    Bowel_Shdow->setVisible(true);
  } else if (Tool_Step == 9) {
    Tool_Drag = kDragIdle;
    Hand_Indic->setRotation(180);
    pulseHint({778, 486});
  }
}

// --- the oven taps ----------------------------------------------------------------------

void View4::callOven() {
  playSound("bulb-dragged.mp3");
  putHandAway();
  Panel_Oven->setVisible(false);
  setStep(10);
  Oven->runAction(sequence(moveTo(0.5, design(kOvenCalled)), callBack(&View4::All_Touch_Enable),
                           callBack(&View4::Hand_Indic_Action3)));
}

void View4::openDoorForTin() {
  playSound("ovenDoorOpen.mp3");
  putHandAway();
  Oven_Door->setVisible(false);
  Oven_Door_Open->setVisible(true);
  setStep(11);
  pointHint({235, 184}, {806, 238});
}

void View4::closeDoorOnTin() {
  playSound("ovenDoorOpen.mp3");
  putHandAway();
  Oven_Door->setVisible(true);
  Oven_Door_Open->setVisible(false);
  setStep(13);
  pulseHint({919, 339});
}

void View4::switchOvenOn() {
  playSound("onButton.mp3");
  putHandAway();
  Oven_Knob->runAction(rotateTo(0.5, 90));
  Oven_Lit->setVisible(true);
  scheduleOnce("Cacke_Ready", [this](float dt) { Cacke_Ready(dt); }, 3);
  setStep(14);
}

// The cake is baked; the serving plate comes in from the left onto its hidden area.
void View4::Cacke_Ready(float) {
  Oven_CB_Lqd->setTexture(textures(), "V4_CB_Ck.png");
  CB_Lqd->setTexture(textures(), "V4_CB_Ck.png");
  setStep(15);
  pulseHint({919, 339});
  Cake_Plate->runAction(moveTo(0.5, design(kPlateArea)));
}

void View4::switchOvenOff() {
  playSound("offButton.mp3");
  putHandAway();
  Oven_Knob->runAction(rotateTo(0.5, 0));
  setStep(16);
  pulseHint({954, 218});
}

void View4::openDoorOnCake() {
  playSound("ovenDoorOpen.mp3");
  putHandAway();
  Oven_Door->setVisible(false);
  Oven_Door_Open->setVisible(true);
  Oven_Lit->setVisible(false);
  setStep(17);
  pointHint({817, 223}, {313, 194});
}

// --- the tin into the oven --------------------------------------------------------------

// From now on the tin draws above the table items.
void View4::takeTin(Vec2 p) {
  putHandAway();
  playSound("drops-bottle 2.mp3");
  Tool_In_Use = true;
  for (Sprite* s : {CB_Back, CB_Lqd, CB_Front}) reorderChild(s, 5);
  placeTin(p);
  Tool_Drag = kTin;
}

void View4::dragTin(Vec2 p) {
  placeTin(p);
  Tool_Dummy->setPosition(p);
  if (!touches(Oven_Dummy)) return;
  playSound("tool_back_to_place.mp3");
  Tool_In_Use = false;
  Tool_Drag = kTinInOven;
  putTinInOven();
  setStep(12);
  Hand_Indic->setRotation(180);
  pulseHint({557, 210});
}

void View4::placeTin(Vec2 p) {
  for (Sprite* s : {CB_Back, CB_Lqd, CB_Front}) s->setPosition(p);
}

void View4::putTinInOven() {
  for (Sprite* s : {CB_Front, CB_Lqd, CB_Back}) s->setPosition(offScreen());
  for (Sprite* s : {Oven_CB_Back, Oven_CB_Lqd, Oven_CB_Front}) s->setVisible(true);
}

// --- the baked cake onto the plate ------------------------------------------------------

void View4::takeBakedCake(Vec2 p) {
  putHandAway();
  playSound("drops-bottle 2.mp3");
  Tool_In_Use = true;
  Tool_Drag = kBakedTin;
  for (Sprite* s : {Oven_CB_Back, Oven_CB_Lqd, Oven_CB_Front}) s->setVisible(false);
  placeTin(p);
}

void View4::dragBakedCake(Vec2 p) {
  placeTin(p);
  Tool_Dummy->setPosition(p);
  if (touches(Plate_Dummy)) plateCake();
}

// The cake stands on the plate, the oven leaves to the right, and the plate moves to the
// middle, where the decorations will sit on the cake.
void View4::plateCake() {
  playSound("tool_back_to_place.mp3");
  Tool_In_Use = false;
  Tool_Drag = 100 * kBakedTin;
  for (Sprite* s : {CB_Front, CB_Lqd, CB_Back}) s->setPosition(offScreen());
  setStep(kLastStep);
  Cake->setVisible(true);
  Oven_Door->setVisible(true);
  Oven_Door_Open->setVisible(false);
  Oven->runAction(sequence(moveTo(0.5, design(kOvenWaiting)), callBack(&View4::All_Touch_Enable)));
  Cake_Plate->runAction(sequence(delayTime(0.5), moveTo(0.5, designAt(549, 202))));
}

// Either the oven has left after the plating, or a released cake is back in the oven.
void View4::settleBakedTin() {
  Tool_Drag = kDragIdle;
  if (Tool_Step == kLastStep) raiseCategoryButtons();
  else putTinInOven();
}

}  // namespace game
