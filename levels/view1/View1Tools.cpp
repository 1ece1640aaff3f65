// Level 1's step machine and its two drag tasks: the book back on the shelf and the duster
// over the four dust spots.
//
//   Tool_Step  what the player can do                  left when
//   0          tap tool 1 (it pulses)                  tool 1 tapped
//   1          drag the book to the shelf (hand hint)  the book reaches the shelf
//   2          take the duster, tool 2 (it pulses)     the duster is back after the last spot
//   3          tap tool 3 (it pulses)                  tool 3 tapped
//   4          rose popup and rose giving              Give_Rose_Action2
//   5          tap tool 4 (it pulses)                  Close_T4_Popup
//   6          tap tool 5 (it pulses once the popup has closed)  tool 5 tapped
//   7          decorating popup, then the panel slides out and the level ends

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "levels/view1/View1.h"
#include "levels/view1/View1Layout.h"
#include "platform/ButtonFeedback.h"
#include "platform/GameGlobals.h"
#include "platform/TouchLog.h"

namespace game {

using namespace eng;
using view1::kDustAreas;

namespace {
constexpr Vec2 kShelf{68, 423}, kBookHome{72, 61}, kDusterHome{969, 435};
constexpr Vec2 kDusterTip{-60, 50};  // from the finger, in design points
constexpr double kFlightBack = 0.3;
}  // namespace

// The one place where Tool_Step moves; entering a step lets its tool pulse.
void View1::setStep(int step) {
  Tool_Step = step;
  switch (step) {
    case 2: pulseTool(2); break;
    case 3: pulseTool(3); break;
    case 5: pulseTool(4); break;
    default: break;  // step 6 pulses tool 5 only once the writing popup has closed
  }
}

// Tool 1 pulses inwards, the others outwards (raw scales: the panel carries the ratios).
void View1::pulseTool(int i) { Side_Tool[i]->runAction(pulse(1, 1, i == 1 ? 0.9f : 1.1f, 0.2, 0.2)); }

void View1::pressTool(int i) {
  Side_Tool[i]->stopAllActions();
  Side_Tool[i]->runAction(pressBounce(1, 1));
}

// --- touches ----------------------------------------------------------------------------

void View1::levelTouchBegan(const Touch& touch, bool mainOpen) {
  if (mainOpen) {
    const Vec2 inPanel = Side_Panel->convertToNodeSpace(touch.location);
    const auto tool = [&](int i) { return Side_Tool[i]->getBoundingBox().containsPoint(inPanel); };
    if (tool(1) && !Tool1_Touched) showTheBookTask();  // answers exactly once, whatever the step
    if (tool(2) && Tool_Step == 2 && !Tool_In_Use) takeDuster();
    if (tool(3) && Tool_Step == 3 && !Tool_In_Use) openRoseTask();
    if (tool(4) && Tool_Step == 5 && !Tool_In_Use) openDiaryWriting();
    if (tool(5) && Tool_Step == 6 && !Tool_In_Use) openDiaryDecorating();
    const Vec2 p = convertToNodeSpace(touch.location);
    if (Book_Floor->getBoundingBox().containsPoint(p) && Tool_Step == 1 && !Tool_In_Use) pickUpBook(p);
  }
  // The popups answer whatever Touch_Lock says: they are what it protects.
  tapDecorations(T5_Popup->convertToNodeSpace(touch.location));
  chooseRose(Rose_Popup->convertToNodeSpace(touch.location));
}

void View1::onTouchMoved(const Touch& touch) {
  const Vec2 p = convertToNodeSpace(touch.location);
  if (Tool_Drag == kDragBook) dragBook(p);
  else if (Tool_Drag == kDragDuster) rubWithDuster(p);
}

void View1::onTouchEnded(const Touch& touch) {
  logTouchEnd(*this, touch, "Dust_Dummy", Log_Index);
  if (Tool_Drag == kDragBook) letGoOfBook();
  else if (Tool_Drag == kDragDuster) letGoOfDuster();
}

// --- the tool buttons -------------------------------------------------------------------

// A hand travels from beside the floor book up to the shelf, over and over.
void View1::showTheBookTask() {
  Tool1_Touched = true;
  Side_Tool[1]->stopAllActions();
  playSound("buttonClickSound.mp3");
  Hand_Indic->setRotation(90);
  Hand_Indic->setPosition(designAt(118, 57));
  Hand_Indic->runAction(repeatForever(
      sequence(show(), moveTo(1.5, designAt(118, 414)), hide(), moveTo(0, designAt(118, 57)))));
  pressTool(1);
  setStep(1);
}

void View1::takeDuster() {
  playSound("buttonClickSound.mp3");
  for (int i = 1; i <= 4; ++i)
    if (!Dust_Clean[i]) Dust_Indic[i]->setPosition(designAt(kDustAreas[i].x, kDustAreas[i].y));
  Tool_In_Use = true;
  Side_Tool[2]->stopAllActions();
  Side_Tool[2]->setTexture(context_.engine.textures(), "V1_Side_Blank.png");  // the duster has left the panel
  Tool_Drag = kDragDuster;
  pressTool(2);
}

void View1::openRoseTask() {
  playSound("buttonClickSound.mp3");
  setStep(4);
  pressTool(3);
  Touch_Lock = true;
  scheduleOnce("Open_T3_Popup", [this](float dt) { Open_T3_Popup(dt); }, 0);
}

void View1::openDiaryWriting() {
  playSound("buttonClickSound.mp3");
  Touch_Lock = true;
  pressTool(4);
  scheduleOnce("Open_T4_Popup", [this](float dt) { Open_T4_Popup(dt); }, 0);
}

void View1::openDiaryDecorating() {
  playSound("buttonClickSound.mp3");
  setStep(7);
  Touch_Lock = true;
  pressTool(5);
  scheduleOnce("Open_T5_Popup", [this](float dt) { Open_T5_Popup(dt); }, 0);
}

// --- the book ---------------------------------------------------------------------------

void View1::pickUpBook(Vec2 p) {
  playSound("tools_picked.mp3");
  Tool_In_Use = true;
  Hand_Indic->stopAllActions();
  Hand_Indic->setPosition(designAt(100000, 100000));  // the hint has done its job
  Book_Floor->setVisible(false);
  Book_Use->setPosition(p);
  Tool_Drag = kDragBook;
}

void View1::dragBook(Vec2 p) {
  Book_Use->setPosition(p);
  Tool_Dummy->setPosition(p);
  if (!Tool_Dummy->getBoundingBox().intersectsRect(Shelf_Dummy->getBoundingBox())) return;
  addEffect("littleExp.plist", 73, 424, 10);
  playSound("tool_back_to_place.mp3");
  Right_Mark[1]->setVisible(true);
  Tool_Drag = kBookPlaced;
  Book_Use->setPosition(designAt(kShelf.x, kShelf.y));
  setStep(2);
  Tool_In_Use = false;
}

void View1::letGoOfBook() {
  Tool_Drag = kBookReturning;
  Book_Use->runAction(
      sequence(moveTo(kFlightBack, designAt(kBookHome.x, kBookHome.y)), callBack(&View1::All_Touch_Enable)));
}

// --- the duster -------------------------------------------------------------------------

// The duster's tip rubs every spot its box overlaps: 25 contacts lower a spot by 10 each
// (255 down to 5), the 26th wipes it away.
void View1::rubWithDuster(Vec2 p) {
  Duster_Use->setPosition(p);
  Tool_Dummy->setPosition(p + designAt(kDusterTip.x, kDusterTip.y));
  for (int i = 1; i <= 4; ++i) {
    if (!Tool_Dummy->getBoundingBox().intersectsRect(Dust_Dummy[i]->getBoundingBox())) continue;
    if (Dust[i]->getOpacity() == 0) continue;
    Dust_Indic[i]->setPosition(designAt(1000000, 1000000));
    if (Dust[i]->getOpacity() == 5) wipeAwaySpot(i);
    else rubSpot(i);
  }
}

void View1::rubSpot(int i) {
  if (MUSIC == 1 && Dust_Sound_On == 0) {
    Dust_Sound_On = 1;
    Dust_Sound_Id = playSound("dust-clean.mp3", true);
  }
  Dust[i]->setOpacity(Dust[i]->getOpacity() - 10);
}

void View1::wipeAwaySpot(int i) {
  stopDustSound();
  Dust[i]->setOpacity(0);
  Dust_Clean[i] = true;
  if (!allDustGone()) return;
  playSound("star_exploding.mp3");
  addEffect("explosion.plist", 512, 384, 10);
  Right_Mark[2]->setVisible(true);
  sendDusterBack();
}

void View1::letGoOfDuster() {
  stopDustSound();
  sendDusterBack();
}

void View1::sendDusterBack() {
  Tool_Drag = kDusterReturning;
  Duster_Use->runAction(
      sequence(moveTo(kFlightBack, designAt(kDusterHome.x, kDusterHome.y)), callBack(&View1::All_Touch_Enable)));
}

void View1::stopDustSound() {
  if (Dust_Sound_On != 1) return;
  Dust_Sound_On = 0;
  context_.engine.audio().stopEffect(Dust_Sound_Id);
}

bool View1::allDustGone() const {
  for (int i = 1; i <= 4; ++i)
    if (Dust[i]->getOpacity() != 0) return false;
  return true;
}

// --- call-backs -------------------------------------------------------------------------

// A tool is back: the book lies on the floor again, or the duster is in the panel again.
void View1::All_Touch_Enable(Node*) {
  if (Tool_Drag == kBookReturning) {
    Tool_Drag = kDragIdle;
    Book_Floor->setVisible(true);
    Book_Use->setPosition(designAt(1000000, 1000000));
  } else if (Tool_Drag == kDusterReturning) {
    Tool_Drag = kDragIdle;
    Side_Tool[2]->setTexture(context_.engine.textures(), "V1_Side_Tool_2.png");
    Duster_Use->setPosition(designAt(1000000, 10000000));
    if (allDustGone()) setStep(3);
  }
  Tool_In_Use = false;
}

void View1::Back_Touch_Enable(Node*) {
  if (Tool_Step == 6) {
    pulseTool(5);
  } else if (Tool_Step == 7) {
    Side_Panel->setPosition(designAt(965, 341));
    Side_Panel->runAction(sequence(moveTo(0.5, designAt(1200, 341)), callBack(&View1::End_Action)));
  }
  Touch_Lock = false;
}

void View1::End_Action(Node*) {
  recordLevelCompleted();
  lightGoOnButton();
}

}  // namespace game
