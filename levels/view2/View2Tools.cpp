// Level 2's step machine: the tray tool whose turn it is hops; taken, it follows the finger;
// let go, or done with its task, it flies back to the tray in 0.3 s.
//
//   Tool_Step  whose turn (it hops)  the task is done when
//   0          brush                 the brush has touched all 86 sample points
//   1          shower                the mask is washed down to opacity 1 and goes
//   2          towel                 no water drop is left
//   3          tweezers              the three eyebrow pieces are plucked
//   4          steamer               the seven drop spots are steamed
//   5          none                  (the steamer is back: the level is finished)
//
//   Tool_Drag  0 nothing taken yet · k tool k held · 100 k tool k flying back · 100000 idle

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "levels/view2/View2.h"
#include "levels/view2/View2Layout.h"
#include "platform/GameGlobals.h"
#include "platform/TouchLog.h"

namespace game {

using namespace eng;
using view2::kTools;

namespace {
constexpr double kFlightBack = 0.3;

// The looping sound of each tool: whether it plays and its id ([0] and the tweezers: none).
struct LoopMembers {
  int View2::* on;
  unsigned View2::* id;
};
constexpr LoopMembers kLoops[6] = {
    {nullptr, nullptr},
    {&View2::Sponge_Sound_On, &View2::Sponge_Sound_Id},
    {&View2::Shower_Sound_On, &View2::Shower_Sound_Id},
    {&View2::Clean_Sound_On, &View2::Clean_Sound_Id},
    {nullptr, nullptr},
    {&View2::Steam_Sound_On, &View2::Steam_Sound_Id},
};

bool isHeld(int drag) { return drag >= View2::kBrush && drag <= View2::kSteamer; }
}  // namespace

Sprite* View2::trayTool(int k) const {
  Sprite* const tray[6] = {nullptr, Panel_Brush, Panel_Shower, Panel_Towel, Panel_Pluker, Panel_Stemer};
  return tray[k];
}

Sprite* View2::heldTool(int k) const {
  Sprite* const held[6] = {nullptr, Use_Brush, Use_Shower, Use_Towel, Use_Pluker, Use_Stemer};
  return held[k];
}

// On the spot: two 10-point hops a second.
void View2::hop(int k) {
  const Vec2 at = designAt(kTools[k].tray.x, kTools[k].tray.y);
  trayTool(k)->runAction(repeatForever(jumpTo(1, at, 10, 2)));
}

// The tool comes to rest where it lies, not wherever the hop was.
void View2::stopHop(int k) {
  trayTool(k)->stopAllActions();
  trayTool(k)->setPosition(designAt(kTools[k].tray.x, kTools[k].tray.y));
}

// --- touches ----------------------------------------------------------------------------

void View2::levelTouchBegan(const Touch& touch, bool) {
  const Vec2 p = convertToNodeSpace(touch.location);
  for (int k = kBrush; k <= kSteamer; ++k) {
    if (Tool_In_Use || Tool_Step != k - 1) continue;
    if (trayTool(k)->getBoundingBox().containsPoint(p)) takeTool(k, p);
  }
}

void View2::onTouchMoved(const Touch& touch) {
  const Vec2 p = convertToNodeSpace(touch.location);
  switch (Tool_Drag) {
    case kBrush: brushStroke(p); break;
    case kShower: showerStroke(p); break;
    case kTowel: towelStroke(p); break;
    case kTweezers: tweezersStroke(p); break;
    case kSteamer: steamerStroke(p); break;
    default: break;  // nothing held
  }
}

void View2::onTouchEnded(const Touch& touch) {
  logTouchEnd(*this, touch, "extrahair", Log_Index);
  if (isHeld(Tool_Drag)) letGoOfTool(Tool_Drag);
}

// --- taking, letting go, the flight back -------------------------------------------------

void View2::takeTool(int k, Vec2 p) {
  playSound("tools_picked.mp3");
  Tool_In_Use = true;
  Tool_Drag = k;
  trayTool(k)->setVisible(false);
  heldTool(k)->setPosition(p);
  // A fresh copy of the face whenever the mask has not been uncovered yet.
  if (k == kBrush && !Use_Mask->isVisible()) clearTexture();
  if (k == kShower) Shower_Particle->setVisible(true);
}

// Counts and flags stay as they are: the tool can be taken again and go on.
void View2::letGoOfTool(int k) {
  stopLoop(k);
  if (k == kShower) Shower_Particle->setVisible(false);
  if (k == kSteamer) Steam_Particle->setVisible(false);
  Tool_Drag = k * kReturning;
  flyBack(k);
}

// The one place where Tool_Step moves: tool k's task is done.
void View2::finishTask(int k) {
  playSound("star_exploding.mp3");
  addEffect("Dressup_earing.plist", view2::kSparkle.x, view2::kSparkle.y, 10);
  Tool_Step = k;
  if (k == kSteamer) completionEarned();  // recorded once the steamer is back, or on leaving
  Tool_Drag = k * kReturning;
  flyBack(k);
}

void View2::flyBack(int k) {
  const Vec2 home = designAt(kTools[k].home.x, kTools[k].home.y);
  heldTool(k)->runAction(sequence(moveTo(kFlightBack, home), callFunc([this](Node* n) { All_Touch_Enable(n); })));
}

void View2::All_Touch_Enable(Node*) {
  const int k = Tool_Drag / kReturning;
  if (Tool_Drag % kReturning == 0 && k >= kBrush && k <= kSteamer) {
    heldTool(k)->setPosition(designAt(view2::kOffScreen.x, view2::kOffScreen.y));
    trayTool(k)->setVisible(true);
    Tool_Drag = kDragIdle;
    if (Tool_Step == k) {  // its task is done: the turn passes on
      stopHop(k);
      if (k < kSteamer) hop(k + 1);
      else {
        recordLevelCompleted();
        lightGoOnButton();
      }
    }
  }
  Tool_In_Use = false;
}

// --- the tip and the looping sounds -----------------------------------------------------

void View2::placeTip(int k, Vec2 p) {
  const Vec2 tip = kTools[k].tip;
  Tool_Dummy->setPosition(p + Vec2(tip.x * SCALE_RATIO_X, tip.y * SCALE_RATIO_Y));
}

bool View2::tipMeets(const Node& target) const {
  return Tool_Dummy->getBoundingBox().intersectsRect(target.getBoundingBox());
}

void View2::startLoop(int k) {
  const LoopMembers loop = kLoops[k];
  if (!loop.on || MUSIC != 1 || this->*loop.on == 1) return;
  this->*loop.on = 1;
  this->*loop.id = playSound(kTools[k].loop, true);
}

void View2::stopLoop(int k) {
  const LoopMembers loop = kLoops[k];
  if (!loop.on || this->*loop.on != 1) return;
  this->*loop.on = 0;
  context_.engine.audio().stopEffect(this->*loop.id);
}

void View2::loopWhileOnMask(int k, bool onMask) {
  if (onMask) startLoop(k);
  else stopLoop(k);
}

}  // namespace game
