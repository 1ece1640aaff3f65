// The wardrobe: four panels waiting outside the left edge, each with a list of nine buttons
// (none, then eight items), and the rules that dress the girl from them.

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "levels/view3/View3.h"
#include "platform/GameGlobals.h"

namespace game {

using namespace eng;

namespace {
struct Effect {
  const char* plist;
  Vec2 at;  // design point
};

// Everything that tells one category from another ([0] unused).
struct Category {
  const char* item;  // item picture, with n = 1–8
  const char* slot;  // the girl's slot (and its attachment), with n = 1–8
  int* global;       // the choice handed on to level 5
  Effect effects[2];
  const char* sound;
};

const Category kCategories[5] = {
    {},
    {"V3_Side_Dress_%d.png", "dress%d", &SEL_DRESS, {{"Dressup_dress.plist", {504, 415}}}, "star-particles-2.mp3"},
    {"V3_Side_Earring_%d.png", "earing%d", &SEL_EARRING,
     {{"earringparticle.plist", {544, 564}}, {"earringparticle.plist", {467, 567}}}, "star-particles-3.mp3"},
    {"V3_Side_Nack_%d.png", "necklace%d", &SEL_NACK, {{"braclateParticle.plist", {506, 510}}}, "star-particles-3.mp3"},
    {"V3_Side_Shoes_%d.png", "shoe%d", &SEL_SHOES, {{"Dressup_shoe.plist", {514, 73}}}, "1 6.mp3"},
};

constexpr const char* kDefaultDress = "dressD";
constexpr float kPanelInX = 58, kPanelOutX = -200;  // design x
constexpr float kPanelY = 225;
constexpr float kSlideSeconds = 0.6f;
constexpr int kPanelZ = 15;
// Raw units inside the panel: a 130 × 370 window on a 130 × 900 list of 100-high cells.
constexpr Vec2 kListCorner{-10, 9};
constexpr Size kListWindow{130, 370}, kListContent{130, 900};
constexpr float kCellX = 65, kTopCellY = 850, kCellHeight = 100;
}  // namespace

void View3::setSidePanel() {
  for (int p = 1; p <= 4; ++p) Side_Panel[p] = addDesignSprite("V3_Side_Panel.png", kPanelOutX, kPanelY, kPanelZ);
  Dress_Scroll = buildList(kDress);
  Earring_Scroll = buildList(kEarrings);
  Nack_Scroll = buildList(kNecklace);
  Shoes_Scroll = buildList(kShoes);
}

ScrollView* View3::buildList(int category) {
  auto made = ScrollView::create();
  made->setContentSize(kListWindow);
  made->setPosition(kListCorner);
  made->setDirection(ScrollView::Direction::Vertical);
  made->setBounceEnabled(false);
  made->setTouchEnabled(true);
  made->setScrollBarEnabled(false);
  made->setInnerContainerSize(kListContent);  // shows the top rows first
  ScrollView* list = Side_Panel[category]->addChild(std::move(made));
  Button** buttons = buttonsOf(category);
  for (int i = 0; i <= 8; ++i) {
    const std::string picture = i == 0 ? "V3_None.png" : formatString(kCategories[category].item, i);
    Button* button = list->addItem(Button::create(context_.engine.textures(), picture));
    button->setPosition(kCellX, kTopCellY - kCellHeight * float(i));
    button->addTouchEventListener([this](Button* sender, Button::TouchEvent type) { event(sender, type); });
    buttons[i] = button;
  }
  return list;
}

Button** View3::buttonsOf(int category) {
  switch (category) {
    case kDress: return Dress_Btn;
    case kEarrings: return Earring_Btn;
    case kNecklace: return Nack_Btn;
    default: return Shoes_Btn;
  }
}

// --- sliding ----------------------------------------------------------------------------

void View3::outSidePanel() {
  const bool oneIn = Panel_No >= 1 && Panel_No <= 4;
  if (oneIn) panel_In(Side_Panel[Panel_No]);
  for (int p = 1; p <= 4; ++p)
    if (!oneIn || p != Panel_No) panel_Out(Side_Panel[p]);
}

void View3::panel_In(Node* node) {
  node->runAction(sequence(moveTo(kSlideSeconds, {kPanelInX * SCALE_RATIO_X, node->getPosition().y})));
}

void View3::panel_Out(Node* node) {
  node->runAction(sequence(moveTo(kSlideSeconds, {kPanelOutX * SCALE_RATIO_X, node->getPosition().y}),
                           callFunc([this](Node* n) { restartScroll(n); })));
}

// Only the dress list goes back to its top, whichever panel slid out.
void View3::restartScroll(Node*) { Dress_Scroll->jumpToTop(); }

// --- dressing ---------------------------------------------------------------------------

// Only a release on the button counts; a press dragged away or taken over by scrolling is
// cancelled and chooses nothing.
void View3::event(Button* sender, Button::TouchEvent type) {
  if (type != Button::TouchEvent::Ended) return;
  for (int c = kDress; c <= kShoes; ++c) {
    Button** buttons = buttonsOf(c);
    for (int i = 0; i <= 8; ++i) {
      if (buttons[i] != sender) continue;
      if (i == 0) takeOff(c);
      else wear(c, i);
      return;
    }
  }
}

void View3::wear(int category, int item) {
  const Category& c = kCategories[category];
  for (const Effect& e : c.effects)
    if (e.plist) addEffect(e.plist, e.at.x, e.at.y, 0);
  playSound(c.sound);
  if (category == kDress) Girl->setAttachment(kDefaultDress, "");
  for (int n = 1; n <= 8; ++n) Girl->setAttachment(formatString(c.slot, n), "");
  const std::string slot = formatString(c.slot, item);
  Girl->setAttachment(slot, slot);
  *c.global = item;
}

// "None": the dress list brings the default dress back; the others leave the girl without.
void View3::takeOff(int category) {
  const Category& c = kCategories[category];
  if (category == kDress) Girl->setAttachment(kDefaultDress, kDefaultDress);
  for (int n = 1; n <= 8; ++n) Girl->setAttachment(formatString(c.slot, n), "");
  *c.global = 0;
}

}  // namespace game
