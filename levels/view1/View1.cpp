/*
 * Builds the first level's scene and supplies the popup movements its tasks share. One pass
 * creates the room, side panel, held tools, hit areas and popups, and keeps plain pointers to them
 * in members that the touch and timer code later moves, shows or hides. Things not yet in play are
 * parked far off screen or scaled to zero instead of being created on demand. Opening and closing
 * a popup are action chains whose last step can call back into the level.
 */
#include "levels/view1/View1.h"
#include "levels/view1/View1Layout.h"

#include <vector>

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "platform/ButtonFeedback.h"

namespace game {

using namespace eng;
using view1::kDustAreas;

namespace {
const LevelFrameSettings kFrame{.number = 1, .panelZ = 0, .moreZ = 16, .goOnRoute = 3, .goOnAfterMoreHit = true};

constexpr int kHidden = -100;  // hit areas sit behind the background and are never seen
// Where the dust pictures are drawn; the rubbing tests use kDustAreas, which differs by a few
// points: spot 1 is drawn at (374, 651) but its hit area is at (367, 649).
constexpr Vec2 kDustSpots[5] = {{}, {374, 651}, {816, 545}, {475, 70}, {713, 138}};
constexpr float kToolY[6] = {0, 414, 327, 239, 151, 61};  // local to the side panel, at x 60
}  // namespace

View1::View1(GameContext& context) : LevelLayer(context, kFrame) {}

// The sprite pointers stay null until init() has run, so a layer has to be made here and not by
// the constructor alone.
std::unique_ptr<View1> View1::create(GameContext& context) {
  auto layer = std::make_unique<View1>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View1::init() {
  beginBuild();
  addBackground();
  buildRoom();
  buildSidePanel();
  buildToolsAndHitAreas();
  // Added before the popups so that it lies beneath them; at scale 0 it stays unseen until
  // openPopup() grows it.
  Popup_BG = addDesignSprite("transparent_bg.png", 512, 384);
  Popup_BG->setScale(0);
  buildIndicators();
  // The popups cover the room; the settings panel, added last, stays above them.
  Set_Rose_Popup();
  Set_Tool4_Popup();
  Set_Tool5_Popup();
  setSettingPanel();
  endBuild();
  return true;
}

// Drawn back to front in the order of adding: the first two spots under the characters, the
// last two in front of them.
void View1::buildRoom() {
  for (int i = 1; i <= 2; ++i) Dust[i] = addDesignSprite(formatString("V1_Dust_%d.png", i), 0, 0);
  Chair_Left = addDesignSprite("V1_Chair.png", 252, 261);
  Chair_Right = addDesignSprite("V1_Chair.png", 744, 253);
  Chair_Right->setFlippedX(true);
  buildCharacters();
  Table = addDesignSprite("V1_Table.png", 486, 93);
  for (int i = 3; i <= 4; ++i) Dust[i] = addDesignSprite(formatString("V1_Dust_%d.png", i), 0, 0);
  for (int i = 1; i <= 4; ++i) Dust[i]->setPosition(designAt(kDustSpots[i].x, kDustSpots[i].y));
}

void View1::buildCharacters() {
  Boy = addCharacter("boy.json", "boy.atlas", 680, 38);
  Girl = addCharacter("girl.json", "girl.atlas", 277, 43);
}

SkeletonNode* View1::addCharacter(const char* json, const char* atlas, float x, float y) {
  auto skeleton = SkeletonNode::create(context_.engine, json, atlas, 1);
  setDesignScale(*skeleton);
  skeleton->setPosition(designAt(x, y));
  SkeletonNode* who = addChild(std::move(skeleton));
  who->setAnimation(0, "Idle_EB", true);
  // Rose 0 matches no slot, so this only empties all four.
  showRose(who, 0);
  return who;
}

void View1::buildSidePanel() {
  Side_Panel = addDesignSprite("V1_Side_Panel.png", 965, 341);
  for (int i = 1; i <= 5; ++i) {
    // Buttons and marks are children of the panel, so they slide out with it at the end.
    Side_Tool[i] = addLocalSprite(*Side_Panel, formatString("V1_Side_Tool_%d.png", i), 60, kToolY[i]);
    Right_Mark[i] = addLocalSprite(*Side_Panel, "V1_Right_Mark.png", 60, kToolY[i]);  // drawn over its button
    Right_Mark[i]->setVisible(false);
  }
  // Tool_Step starts at 0 without a setStep() call, so the first pulse is started here.
  pulseTool(1);
}

void View1::buildToolsAndHitAreas() {
  Book_Floor = addDesignSprite("V1_Book_Floor.png", 63, 45);
  Book_Use = addDesignSprite("V1_Book_Use.png", 1000, 10000);
  Duster_Use = addDesignSprite("V1_Duster_Use.png", 10000, 100000);
  Duster_Use->setAnchorPoint({0.7f, 0.3f});  // under the finger: the handle; the tip is up and left

  Shelf_Dummy = addDesignSprite("CloseSelected.png", 70, 424, kHidden);
  Tool_Dummy = addDesignSprite("CloseSelected.png", 100000, 100000, kHidden);
  for (int i = 1; i <= 4; ++i)
    Dust_Dummy[i] = addDesignSprite("CloseSelected.png", kDustAreas[i].x, kDustAreas[i].y, kHidden);
}

void View1::buildIndicators() {
  Hand_Indic = addDesignSprite("hand_indic.png", 10000, 100000, 12);
  setDesignScale(*Hand_Indic, 0.7f);
  for (int i = 1; i <= 4; ++i) {
    // Parked off screen until takeDuster() moves it to a spot that is not yet clean; the duster's
    // first contact parks it again.
    Dust_Indic[i] = addDesignSprite("indic.png", 10000, 10000, 5);
    setDesignScale(*Dust_Indic[i], 0.7f);
    Dust_Indic[i]->runAction(repeatForever(blink(0.7, 1)));  // blinks wherever it is moved
  }
}

// --- popups -----------------------------------------------------------------------------

Sprite* View1::addPopup() {
  Sprite* popup = addDesignSprite("V1_Popup.png", 512, 384);
  popup->setScale(0);
  return popup;
}

// Here 1 means full design size: with ratios 1.5 and 1.25, an s of 1.1 gives scales of 1.65 and
// 1.375.
std::unique_ptr<Action> View1::designScaleTo(double seconds, float s) const {
  return scaleTo(seconds, s * SCALE_RATIO_X, s * SCALE_RATIO_Y);
}

std::unique_ptr<Action> View1::callBack(void (View1::*method)(Node*)) {
  return callFunc([this, method](Node* node) { (this->*method)(node); });
}

void View1::openPopup(Sprite* popup, std::unique_ptr<Action> then) {
  playSound("zoom_in_sfx.mp3");
  Popup_BG->runAction(designScaleTo(0.2, 1));
  std::vector<std::unique_ptr<Action>> steps;
  steps.push_back(designScaleTo(0.2, 1.1f));
  steps.push_back(designScaleTo(0.3, 1));
  // A null action must not enter the sequence, so it is added only when given; it starts 0.5 s
  // after opening.
  if (then) steps.push_back(std::move(then));
  popup->runAction(std::make_unique<Sequence>(std::move(steps)));
}

// Back_Touch_Enable runs 0.5 s later, acts on the Tool_Step it finds and clears Touch_Lock, so the
// step must be set by then.
void View1::closePopup(Sprite* popup) {
  playSound("zoom_out_sfx.mp3");
  Popup_BG->runAction(designScaleTo(0.3, 0));
  popup->runAction(sequence(designScaleTo(0.2, 1.1f), designScaleTo(0.3, 0), callBack(&View1::Back_Touch_Enable)));
}

}  // namespace game
