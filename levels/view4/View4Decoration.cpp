// Level 4's decoration, step 18: three category buttons (candles, creams, toppings) slide
// their panel in from the left edge; an item of a panel puts its picture on the cake and keeps
// the choice for level 5. Once a candle, a cream and a topping have each been chosen the level
// is finished, and every later choice finishes it again.

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "levels/view4/View4.h"
#include "platform/ButtonFeedback.h"
#include "platform/GameGlobals.h"

namespace game {

using namespace eng;

namespace {

struct Category {
  Sprite* (View4::*items)[4];
  const char* itemPicture;
  Vec2 itemAt[4];  // local to the panel
  const char* sound;
  bool View4::*chosen;
  Sprite* View4::*decoration;
  const char* decorationPicture;
  int* global;  // the choice, 1–3, read by level 5
};

const Category kCategories[4] = {
    {},
    {&View4::Side_Candel, "V4_Side_Candel_%d.png", {{}, {74, 279}, {74, 173}, {74, 64}}, "Candel.mp3",
     &View4::Candle_Chosen, &View4::Cake_Candle, "V4_Use_Candal_%d.png", &SEL_Candl},
    {&View4::Side_Cream, "V4_Side_Cream_%d.png", {{}, {75, 304}, {75, 205}, {75, 102}}, "Cream.mp3",
     &View4::Cream_Chosen, &View4::Cake_Cream, "V4_Use_Cream_%d.png", &SEL_Crem},
    {&View4::Side_Flv, "V4_Side_Flv_%d.png", {{}, {73, 286}, {73, 186}, {72, 87}}, "Choping.mp3",
     &View4::Topping_Chosen, &View4::Cake_Topping, "V4_Use_Flv_%d.png", &SEL_Toping},
};

constexpr float kPanelInX = 72, kPanelOutX = -200;  // design x
constexpr double kSlide = 0.6;
constexpr float kLockSeconds = 0.8f;

}  // namespace

// The three panels stack beyond the left edge; the items keep their panel's scale.
void View4::setSidePanel() {
  for (int c = 1; c <= 3; ++c) Side_Panel[c] = addDesignSprite("V4_Side_Panel.png", kPanelOutX, 244, 15);
  for (int c = 1; c <= 3; ++c) {
    const Category& k = kCategories[c];
    for (int i = 1; i <= 3; ++i)
      (this->*k.items)[i] =
          addLocalSprite(*Side_Panel[c], formatString(k.itemPicture, i), k.itemAt[i].x, k.itemAt[i].y);
  }
}

// --- category buttons -------------------------------------------------------------------

// By position alone: below the bottom edge until the cake is plated.
void View4::tapCategoryButtons(Vec2 p) {
  for (int c = 1; c <= 3; ++c)
    if (CD_Btn[c]->getBoundingBox().containsPoint(p) && !Tool_In_Use && !Panel_Lock) chooseCategory(c);
}

void View4::chooseCategory(int category) {
  playSound("item_selection_3.mp3");
  const float b = (SCALE_RATIO_X + SCALE_RATIO_Y) / 2;
  CD_Btn[category]->runAction(sequence(scaleTo(0.1, 0.9f * b), scaleTo(0.1, b)));
  Panel_No = category;
  outSidePanel();
  Panel_Lock = true;  // until the slides have ended
  scheduleOnce("toolTouchEnabled", [this](float dt) { toolTouchEnabled(dt); }, kLockSeconds);
}

void View4::outSidePanel() {
  for (int c = 1; c <= 3; ++c) {
    if (c == Panel_No) panel_In(Side_Panel[c]);
    else panel_Out(Side_Panel[c]);
  }
}

void View4::panel_In(Node* node) {
  node->runAction(moveTo(kSlide, {kPanelInX * SCALE_RATIO_X, node->getPosition().y}));
}

void View4::panel_Out(Node* node) {
  node->runAction(moveTo(kSlide, {kPanelOutX * SCALE_RATIO_X, node->getPosition().y}));
}

void View4::toolTouchEnabled(float) { Panel_Lock = false; }

// --- items ------------------------------------------------------------------------------

// Every item is tested in its own panel's space, whichever panel is in: a panel that is out
// lies beyond the left edge, where no touch reaches.
void View4::tapPanelItems(const Touch& touch) {
  if (Panel_Lock) return;
  Vec2 inPanel[4];
  for (int c = 1; c <= 3; ++c) inPanel[c] = Side_Panel[c]->convertToNodeSpace(touch.location);
  for (int i = 1; i <= 3; ++i)
    for (int c = 1; c <= 3; ++c)
      if ((this->*kCategories[c].items)[i]->getBoundingBox().containsPoint(inPanel[c])) chooseItem(c, i);
}

// The item replaces the category's earlier choice on the cake; nothing is ever undone.
void View4::chooseItem(int category, int item) {
  const Category& k = kCategories[category];
  playSound(k.sound);
  this->*k.chosen = true;
  (this->*k.items)[item]->runAction(pressBounce(1, 1));  // raw scales: the panel carries the ratios
  (this->*k.decoration)->setTexture(textures(), formatString(k.decorationPicture, item));
  *k.global = item;
  if (Candle_Chosen && Cream_Chosen && Topping_Chosen) {
    recordLevelCompleted();
    lightGoOnButton();
  }
}

}  // namespace game
