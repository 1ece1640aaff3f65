// Level 5's decoration panel: the pulsing decor button slides in a side panel whose list holds
// five decoration buttons; each puts its decorations into the room once and ticks itself.
// After the fifth the panel and the decor button leave and the ring button takes its place.

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "levels/view5/View5.h"
#include "platform/ButtonFeedback.h"

namespace game {

using namespace eng;

namespace {
constexpr float kPanelOutX = -200, kPanelInX = 74, kPanelY = 220;
constexpr Vec2 kTurnButton{946, 60};   // where the decor button waits, and the ring button after it
constexpr Vec2 kOffRight{1200, 60};    // the ring button before, the decor button after
constexpr Size kListWindow{130, 370}, kListContent{130, 500};
constexpr Vec2 kListCorner{7, 30};     // the list's lower-left corner, local to the panel
constexpr float kFirstCellY = 450, kCellHeight = 100, kCellX = 65;

// What each decoration button puts into the room, and its sound.
struct Decoration {
  const char* sound;
  Sprite* View5::*first;
  Sprite* View5::*second;  // or null
};
const Decoration kDecorations[6] = {
    {},
    {"0.mp3", &View5::Use_Obj_1, nullptr},
    {"1 6.mp3", &View5::Light_1, &View5::Light_2},  // the bulbs keep blinking
    {"2.mp3", &View5::Use_Obj_3, nullptr},
    {"3.mp3", &View5::Use_Obj_4, nullptr},
    {"99.mp3", &View5::Use_Obj_5_1, &View5::Use_Obj_5_2},
};
}  // namespace

void View5::buildSidePanel() {
  Side_Panel = addDesignSprite("V5_Side_Panel.png", kPanelOutX, kPanelY);
  auto list = ScrollView::create();
  list->setContentSize(kListWindow);
  list->setPosition(kListCorner);
  list->setDirection(ScrollView::Direction::Vertical);
  list->setBounceEnabled(false);
  list->setTouchEnabled(true);
  list->setScrollBarEnabled(false);
  list->setInnerContainerSize(kListContent);
  Obj_Scroll = Side_Panel->addChild(std::move(list));
  for (int k = 1; k <= 5; ++k) {
    Side_Obj[k] = Obj_Scroll->addItem(Button::create(textures(), formatString("V5_Side_Obj_%d.png", k)));
    Side_Obj[k]->setPosition(kCellX, kFirstCellY - kCellHeight * float(k - 1));
    const Size button = Side_Obj[k]->getContentSize();
    Right_Mark[k] = addLocalSprite(*Side_Obj[k], "V1_Right_Mark.png", button.width / 2, button.height / 2);
    Right_Mark[k]->setVisible(false);
    Side_Obj[k]->addTouchEventListener([this](Button* sender, Button::TouchEvent type) { event(sender, type); });
  }
}

// The decor button and, off the right edge, the ring button that will take its place; both
// pulse for ever at the mean ratio.
void View5::buildTurnButtons() {
  const auto pulsing = [this](const char* picture, Vec2 at) {
    Sprite* button = addDesignSprite(picture, at.x, at.y);
    button->setScale(meanRatio());
    button->runAction(pulse(meanRatio(), meanRatio(), 0.9f, 0.5, 0.5));
    return button;
  };
  Decor_Btn = pulsing("V5_Decor_Btn.png", kTurnButton);
  Ring_Btn = pulsing("V5_Ring_Btn.png", kOffRight);
}

void View5::openDecorPanel() {
  playSound("item_selection_3.mp3");
  Decor_Lock = true;
  Decor_Btn->stopAllActions();
  Decor_Btn->runAction(sequence(scaleTo(0.1, 0.9f * meanRatio()), scaleTo(0.1, meanRatio())));
  Side_Panel->runAction(moveTo(0.5, {kPanelInX * SCALE_RATIO_X, Side_Panel->getPosition().y}));
}

void View5::event(Button* sender, Button::TouchEvent type) {
  if (type != Button::TouchEvent::Ended) return;
  for (int k = 1; k <= 5; ++k)
    if (sender == Side_Obj[k] && !Right_Mark[k]->isVisible()) placeDecoration(k);
}

// At once, at the design scale: no animation.
void View5::placeDecoration(int k) {
  const Decoration& d = kDecorations[k];
  playSound(d.sound);
  setDesignScale(*(this->*d.first));
  if (d.second) setDesignScale(*(this->*d.second));
  Right_Mark[k]->setVisible(true);
  if (allDecorationsPlaced()) offerTheRing();
}

bool View5::allDecorationsPlaced() const {
  for (int k = 1; k <= 5; ++k)
    if (!Right_Mark[k]->isVisible()) return false;
  return true;
}

// The panel and the decor button leave in 0.5 s; the ring button arrives in the next 0.5 s
// and answers once it is there.
void View5::offerTheRing() {
  Side_Panel->runAction(moveTo(0.5, {kPanelOutX * SCALE_RATIO_X, Side_Panel->getPosition().y}));
  Decor_Btn->runAction(moveTo(0.5, designAt(kOffRight.x, kOffRight.y)));
  Ring_Btn->runAction(sequence(delayTime(0.5), moveTo(0.5, designAt(kTurnButton.x, kTurnButton.y)),
                               callBack(&View5::All_Touch_Eanble)));
}

void View5::All_Touch_Eanble(Node*) { Decor_Lock = false; }

}  // namespace game
