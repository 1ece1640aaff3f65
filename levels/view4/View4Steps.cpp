// Level 4's step machine: which touch each step accepts, the release rule that sends a held
// tool back, the two dispatchers at the end of the tools' animations, and the hint hand.
//
//   Tool_Step  what the player does                         accepted touch (oven: in its space)
//   0 … 6      drag flour, baking powder, sugar, the butter
//              plate, the egg, milk, water to the bowl        the table item of the step
//   7          drag the mixer into the bowl                   Panel_Mix
//   8          drag the bowl to the cake tin                  Bowel_Front
//   9          tap the oven icon                              Panel_Oven
//   10         tap the oven door                              Oven_Door (oven)
//   11         drag the tin into the oven                     CB_Front
//   12         tap the open door (close it)                   Oven_Door_Open (oven)
//   13         tap the knob (switch on)                       Oven_Knob (oven)
//   14         wait: Cacke_Ready comes 3 s after switch-on   none
//   15         tap the knob (switch off)                      Oven_Knob (oven)
//   16         tap the door                                   Oven_Door (oven)
//   17         drag the baked cake onto the plate             Oven_CB_Front (oven)
//   18         decorate                                       category buttons and panel items
//
// A step accepts its touch only while no tool is in use (Tool_In_Use). Tool_Drag says what is
// happening with the tool: its number 1–11 while the finger holds it (only then do moves and
// releases act), 100 × that number while it pours, slides off or flies back, and the codes
// of View4.h for the egg, the tin and the idle state.

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "levels/view4/View4.h"
#include "levels/view4/View4Layout.h"
#include "platform/TouchLog.h"

namespace game {

using namespace eng;
using namespace view4;

namespace {
constexpr double kFlightBack = 0.3;
}  // namespace

// The one place where Tool_Step moves.
void View4::setStep(int step) { Tool_Step = step; }

// --- touches ----------------------------------------------------------------------------

// The frame's branches have run; then the step chain, and the decoration whatever it did.
void View4::levelTouchBegan(const Touch& touch, bool) {
  const Vec2 p = convertToNodeSpace(touch.location);
  if (!Tool_In_Use) takeStepTouch(p, Oven->convertToNodeSpace(touch.location));
  tapCategoryButtons(p);
  tapPanelItems(touch);
}

// Hit tests use the bounding box alone: hidden or off-screen nodes count.
void View4::takeStepTouch(Vec2 p, Vec2 inOven) {
  const auto hit = [](const Sprite* node, Vec2 q) { return node->getBoundingBox().containsPoint(q); };
  switch (Tool_Step) {
    case 0: if (hit(Panel_Flour, p)) takeBatterTool(kFlour, p); break;
    case 1: if (hit(Panel_Baking, p)) takeBatterTool(kBaking, p); break;
    case 2: if (hit(Panel_Suger, p)) takeBatterTool(kSugar, p); break;
    case 3: if (hit(Panel_Plate, p)) takeBatterTool(kButter, p); break;
    case 4: if (hit(Panel_Egg, p)) takeBatterTool(kEgg, p); break;
    case 5: if (hit(Panel_Milk, p)) takeBatterTool(kMilk, p); break;
    case 6: if (hit(Panel_Water, p)) takeBatterTool(kWater, p); break;
    case 7: if (hit(Panel_Mix, p)) takeBatterTool(kMixer, p); break;
    case 8: if (hit(Bowel_Front, p)) takeBowl(p); break;
    case 9: if (hit(Panel_Oven, p)) callOven(); break;
    case 10: if (hit(Oven_Door, inOven)) openDoorForTin(); break;
    case 11: if (hit(CB_Front, p)) takeTin(p); break;
    case 12: if (hit(Oven_Door_Open, inOven)) closeDoorOnTin(); break;
    case 13: if (hit(Oven_Knob, inOven)) switchOvenOn(); break;
    case 15: if (hit(Oven_Knob, inOven)) switchOvenOff(); break;
    case 16: if (hit(Oven_Door, inOven)) openDoorOnCake(); break;
    case 17: if (hit(Oven_CB_Front, inOven)) takeBakedCake(p); break;
    default: break;  // 14 baking, 18 decorating
  }
}

// A tool that has started to pour, crack, mix or fly ignores the finger.
void View4::onTouchMoved(const Touch& touch) {
  const Vec2 p = convertToNodeSpace(touch.location);
  if (Tool_Drag >= kFlour && Tool_Drag <= kMixer) dragBatterTool(p);
  else if (Tool_Drag == kBowl) dragBowl(p);
  else if (Tool_Drag == kTin) dragTin(p);
  else if (Tool_Drag == kBakedTin) dragBakedCake(p);
}

void View4::onTouchEnded(const Touch& touch) {
  logTouchEnd(*this, touch, "Side_Cream", Log_Index);
  if (Tool_Drag >= kFlour && Tool_Drag <= kBakedTin) letGo();
}

// A finger lifted before the target: the tool flies back and the step stays.
void View4::letGo() {
  stopEffects();
  const int tool = Tool_Drag;
  Tool_Drag = 100 * tool;
  switch (tool) {
    case kBowl: flyBack({Bowel_Back, Bowel_Milk, Bowel_Front}, {510, 211}); break;
    case kTin: flyBack({CB_Back, CB_Lqd, CB_Front}, kTinOnTable); break;
    case kBakedTin: flyBack({CB_Back, CB_Lqd, CB_Front}, {822, 270}); break;
    default: sendBatterToolBack(tool); break;
  }
}

// All fly together; the last one's flight ends in All_Touch_Enable.
void View4::flyBack(std::initializer_list<Sprite*> sprites, Vec2 home) {
  const Sprite* last = *(sprites.end() - 1);
  for (Sprite* s : sprites) {
    if (s == last) s->runAction(sequence(moveTo(kFlightBack, design(home)), callBack(&View4::All_Touch_Enable)));
    else s->runAction(moveTo(kFlightBack, design(home)));
  }
}

// --- the dispatchers --------------------------------------------------------------------

// A pour's growth animation has ended: the step is done and the tool leaves the screen.
void View4::All_Tool_Complet_Action(Node*) {
  switch (Tool_Drag) {
    case 100: case 200: case 300: case 400: case 600: case 700: slideBatterToolOff(Tool_Drag / 100); break;
    case 100 * kBowl: slideBowlOff(); break;
    default: break;
  }
}

// The mixer's and the tin's arrivals keep every tool out until they end (with a second call
// here, which finds nothing more to do), so neither can be used half-way in.
void View4::All_Touch_Enable(Node*) { Tool_In_Use = settleTool(); }

bool View4::settleTool() {
  switch (Tool_Drag) {
    case 100: case 200: case 300: case 400: case 500: case 600: case 700: case 800:
      return settleBatterTool(Tool_Drag / 100);
    case 100 * kBowl: settleBowl(); return false;
    case kTinReturning: Tool_Drag = kTinInOven; return false;
    case 100 * kBakedTin: settleBakedTin(); return false;
    default: return false;  // the end of an arrival
  }
}

// --- the hint hand ----------------------------------------------------------------------

void View4::Hand_Indic_Action1(Node*) { pointHint({800, 337}, kBowlHint); }
void View4::Hand_Indic_Action2(Node*) { pointHint({511, 306}, {226, 294}); }

void View4::Hand_Indic_Action3(Node*) {
  Hand_Indic->setRotation(180);
  pulseHint({952, 218});
}

void View4::pointHint(Vec2 from, Vec2 to) {
  Hand_Indic->setPosition(design(from));
  Hand_Indic->runAction(repeatForever(sequence(show(), moveTo(1.5, design(to)), hide(), moveTo(0, design(from)))));
}

void View4::pulseHint(Vec2 at) {
  Hand_Indic->setPosition(design(at));
  Hand_Indic->runAction(repeatForever(sequence(scaleTo(0.5, 0.8f * SCALE_RATIO_X, 0.8f * SCALE_RATIO_Y),
                                               scaleTo(0.5, 0.7f * SCALE_RATIO_X, 0.7f * SCALE_RATIO_Y))));
}

// Every take or tap first sends the hint away; it returns only when a step is done.
void View4::putHandAway() {
  Hand_Indic->stopAllActions();
  Hand_Indic->setPosition(offScreen());
}

// --- helpers ----------------------------------------------------------------------------

void View4::stopEffects() { audio().stopAllEffects(); }

Vec2 View4::offScreen() const { return design(kOffScreen); }

std::unique_ptr<Action> View4::callBack(void (View4::*method)(Node*)) {
  return callFunc([this, method](Node* node) { (this->*method)(node); });
}

ParticleSystem* View4::addPour(const char* plist, Vec2 at, int z) {
  auto effect = ParticleSystem::create(context_.engine, plist);
  setDesignScale(*effect);
  effect->setPosition(design(at));
  return addChild(std::move(effect), z);
}

// The travelling hit area against a target's.
bool View4::touches(const Sprite* area) const {
  return Tool_Dummy->getBoundingBox().intersectsRect(area->getBoundingBox());
}

}  // namespace game
