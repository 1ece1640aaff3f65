// Level 4's batter, steps 0 to 7: seven ingredients dragged from the table into the bowl, then
// the mixer. Each tool is taken from the table, carried with a hit area at a fixed offset from
// the finger (its probe), and acts the moment the probe meets the bowl's hidden area: the
// ingredients pour, the egg cracks, the mixer mixes.

#include <vector>

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/PictureActions.h"
#include "levels/view4/View4.h"
#include "levels/view4/View4Layout.h"

namespace game {

using namespace eng;
using namespace view4;

namespace {

struct BatterTool {
  Sprite* View4::*panel = nullptr;    // on the table, hidden while the tool is out
  Sprite* View4::*dragged = nullptr;  // under the finger, pouring and leaving
  Vec2 probe{};                       // from the finger to the hit area, design points
  Vec2 home{};                        // where a released tool flies back to
  // The pour (ingredients only).
  bool tilts = false;
  float rotation = 0;  // degrees clockwise
  Vec2 pourAt{};
  const char* sound = nullptr;  // looping until the pour ends
  const char* plist = nullptr;
  Vec2 effectAt{};
  ParticleSystem* View4::*effect = nullptr;
  Sprite* View4::*layer = nullptr;  // the bowl layer that grows to scale 1
  double growth = 0;                // seconds, after a 0.5 s wait
  float exitX = 0;                  // design x the tool slides off to
  Vec2 nextHint{};                  // start of the next step's pointing hint (it ends at the bowl), if any
};

const BatterTool kTools[9] = {
    {},
    {&View4::Panel_Flour, &View4::Use_Flour, {0, -50}, {751, 317}, true, -65, {663, 367},
     "Flour pouring and sugar pouring.mp3", "pour_Flour.plist", {575, 385}, &View4::Pour_Flour, &View4::Bowel_Flour,
     2, 1200, {838, 280}},
    {&View4::Panel_Baking, &View4::Use_Baking, {0, 0}, {838, 197}, true, -65, {618, 331}, "add_powder.mp3",
     "pour_baking.plist", {584, 344}, &View4::Pour_Baking, &View4::Bowel_Baking, 2, 1200, {144, 335}},
    {&View4::Panel_Suger, &View4::Use_Suger, {0, 0}, {137, 255}, true, 65, {392, 330}, "Salt shaker.mp3",
     "pour_sugar.plist", {432, 342}, &View4::Pour_Sugar, &View4::Bowel_Suger, 2, -200, {273, 239}},
    {&View4::Panel_Plate, &View4::Use_Plate, {0, 0}, {260, 154}, false, 0, {357, 289}, "shampoo-sponge-rub.mp3",
     "butter_drop.plist", {402, 326}, &View4::Butter_Drop, &View4::Bowel_Butter, 1, -200, {674, 253}},
    {.panel = &View4::Panel_Egg,
     .dragged = &View4::Use_Egg,
     .probe = {0, 0},
     .home = {682, 172},
     .nextHint = {288, 440}},
    {&View4::Panel_Milk, &View4::Use_Milk, {0, -70}, {303, 294}, true, 65, {392, 386}, "Milk and choclate pour.mp3",
     "pour_milk.plist", {472, 382}, &View4::Pour_Milk, &View4::Bowel_Milk, 2, -200, {926, 394}},
    // The water grows no layer of its own: its wait runs on the full milk layer.
    {&View4::Panel_Water, &View4::Use_Water, {-100, -70}, {1011, 302}, true, -65, {645, 456},
     "Milk and choclate pour.mp3", "pour_water.plist", {539, 356}, &View4::Pour_Water, &View4::Bowel_Milk, 2, 1200},
    {.panel = &View4::Panel_Mix, .dragged = &View4::Use_Mix, .probe = {-60, -150}, .home = {809, 312}},
};

// Tool k is taken in step k − 1 and finishes it.
constexpr int stepOf(int tool) { return tool - 1; }

}  // namespace

// --- taking, dragging, letting go -------------------------------------------------------

void View4::takeBatterTool(int tool, Vec2 p) {
  const BatterTool& t = kTools[tool];
  putHandAway();
  playSound("drops-bottle 2.mp3");
  Tool_In_Use = true;
  (this->*t.panel)->setVisible(false);
  if (tool == kWater) Panel_Water_Shdow->setVisible(false);
  (this->*t.dragged)->setPosition(p);
  Tool_Drag = tool;
}

void View4::dragBatterTool(Vec2 p) {
  const int tool = Tool_Drag;
  const BatterTool& t = kTools[tool];
  (this->*t.dragged)->setPosition(p);
  Tool_Dummy->setPosition(p + design(t.probe));
  if (!touches(Bowl_Dummy)) return;
  if (tool == kEgg) dropEgg();
  else if (tool == kMixer) startMixing();
  else pourIntoBowl(tool);
}

void View4::sendBatterToolBack(int tool) { flyBack({this->*kTools[tool].dragged}, kTools[tool].home); }

// A released tool is back: it stands on the table again, to be taken anew.
void View4::putBackOnTable(int tool) {
  (this->*kTools[tool].dragged)->setPosition(offScreen());
  (this->*kTools[tool].panel)->setVisible(true);
  if (tool == kWater) Panel_Water_Shdow->setVisible(true);
}

// --- the pours --------------------------------------------------------------------------

void View4::pourIntoBowl(int tool) {
  const BatterTool& t = kTools[tool];
  playSound(t.sound, true);
  this->*t.effect = addPour(t.plist, t.effectAt, 0);
  Tool_Drag = 100 * tool;
  Sprite* s = this->*t.dragged;
  if (t.tilts) s->setRotation(t.rotation);
  s->setPosition(design(t.pourAt));
  if (tool == kButter) Use_Plate_Butter->setVisible(false);
  (this->*t.layer)->runAction(sequence(delayTime(0.5), scaleTo(t.growth, SCALE_RATIO_X, SCALE_RATIO_Y),
                                       callBack(&View4::All_Tool_Complet_Action)));
}

void View4::slideBatterToolOff(int tool) {
  const BatterTool& t = kTools[tool];
  stopEffects();  // ends the pour's loop
  setStep(stepOf(tool) + 1);
  Sprite* s = this->*t.dragged;
  if (t.tilts) s->setRotation(0);
  s->runAction(
      sequence(moveTo(0.5, {t.exitX * SCALE_RATIO_X, s->getPosition().y}), callBack(&View4::All_Touch_Enable)));
}

// The end of a batter tool's flight back or slide off; true when it starts an arrival.
bool View4::settleBatterTool(int tool) {
  if (Tool_Step == stepOf(tool)) {
    Tool_Drag = kDragIdle;
    putBackOnTable(tool);
    return false;
  }
  if (Tool_Step != stepOf(tool) + 1 || tool == kEgg) return false;
  Tool_Drag = kDragIdle;
  switch (tool) {
    case kWater:
      stopEffects();
      Panel_Mix->runAction(sequence(moveTo(1, design(kMixerOnTable)), callBack(&View4::All_Touch_Enable),
                                    callBack(&View4::Hand_Indic_Action1)));
      return true;
    case kMixer:
      CB_Back->runAction(moveTo(1, design(kTinOnTable)));
      CB_Lqd->runAction(moveTo(1, design(kTinOnTable)));
      CB_Front->runAction(sequence(moveTo(1, design(kTinOnTable)), callBack(&View4::All_Touch_Enable),
                                   callBack(&View4::Hand_Indic_Action2)));
      return true;
    default:
      pointHint(kTools[tool].nextHint, kBowlHint);
      return false;
  }
}

// --- the egg: a hop to the rim, the crack, the pour -------------------------------------

void View4::dropEgg() {
  playSound("tool_back_to_place.mp3");
  Tool_Drag = kEggCracking;
  const Vec2 rim = designAt(642, 294);
  Use_Egg->setPosition(rim);
  Use_Egg->runAction(sequence(jumpTo(0.5, rim, 10, 1), callBack(&View4::Egg_Action1)));
}

void View4::Egg_Action1(Node*) {
  playSound("egg_break.mp3");
  Use_Egg->setTexture(textures(), "V4_Use_Egg_Ani_2.png");
  Use_Egg->runAction(sequence(moveTo(0.5, designAt(520, 351)), callBack(&View4::Egg_Action2)));
}

void View4::Egg_Action2(Node*) {
  Use_Egg->setTexture(textures(), "V4_Use_Egg_Ani_3.png");
  setDesignScale(*Bowel_Egg);
  scheduleOnce("Egg_Action3", [this](float dt) { Egg_Action3(dt); }, 0.5f);
}

// Tool_Drag stays at the crack's code until the next pick-up.
void View4::Egg_Action3(float) {
  pointHint(kTools[kEgg].nextHint, kBowlHint);
  setStep(stepOf(kEgg) + 1);
  Use_Egg->setPosition(offScreen());
  Tool_In_Use = false;
}

// --- the mixer: 3 s of mixing, then it leaves and the tin comes in ----------------------

void View4::startMixing() {
  playSound("Meat grinder.mp3", true);
  setStep(stepOf(kMixer) + 1);  // the mixing counts as done from now on
  for (Sprite* s : {Bowel_Flour, Bowel_Baking, Bowel_Suger, Bowel_Butter, Bowel_Egg}) s->setScale(0);
  Tool_Drag = 100 * kMixer;
  TextureCache& cache = textures();
  Bowel_Milk->setTexture(cache, "V4_Mix_Anim_1.png");
  const Vec2 inBowl = designAt(540, 405);
  Use_Mix->setPosition(inBowl);
  const float wiggle = 10 * SCALE_RATIO_X;
  Use_Mix->runAction(repeatForever(
      spawn(jumpTo(0.5, inBowl, 5, 1), sequence(moveBy(0.2, {-wiggle, 0}), moveBy(0.3, {wiggle, 0})))));
  std::vector<std::shared_ptr<Texture>> beaters = {cache.get("V4_Use_Mix_4.png"), cache.get("V4_Use_Mix_5.png"),
                                                    cache.get("V4_Use_Mix_3.png")};
  Use_Mix_3->runAction(repeatForever(animate(std::move(beaters), 0.2)));
  Bowel_Milk->runAction(repeatForever(animate(pictureSeries(cache, "V4_Mix_Anim_%d.png", 2, 10), 0.5)));
  scheduleOnce("Mix_Action", [this](float dt) { Mix_Action(dt); }, 3);
}

// The batter stops at whatever frame shows and jumps to the last one.
void View4::Mix_Action(float) {
  stopEffects();
  Tool_Drag = 100 * kMixer;
  for (Sprite* s : {Use_Mix, Use_Mix_3, Bowel_Milk}) s->stopAllActions();
  Bowel_Milk->setTexture(textures(), "V4_Mix_Anim_10.png");
  Use_Mix->runAction(sequence(moveTo(0.5, {1200 * SCALE_RATIO_X, Use_Mix->getPosition().y + SCALE_RATIO_Y * 50}),
                              callBack(&View4::All_Touch_Enable)));
}

}  // namespace game
