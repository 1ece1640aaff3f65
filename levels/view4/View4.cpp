#include "levels/view4/View4.h"

#include "engine/actions/BasicActions.h"
#include "engine/base/Log.h"
#include "levels/view4/View4Layout.h"

namespace game {

using namespace eng;
using namespace view4;

namespace {
const LevelFrameSettings kFrame{.number = 4, .panelZ = 0, .moreZ = 16, .goOnRoute = 6};

constexpr int kHidden = -1000;  // hit areas sit behind the background and are never seen
constexpr Vec2 kBowlAt{510, 211};
constexpr Vec2 kDecorations{548, 354};
constexpr float kCategoryX[4] = {0, 330, 515, 704};
}  // namespace

View4::View4(GameContext& context) : LevelLayer(context, kFrame) {}

std::unique_ptr<View4> View4::create(GameContext& context) {
  auto layer = std::make_unique<View4>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

// Nodes of equal z draw in the order they are added: the table items over the bowl, the
// tools over the table, the oven over the tin, the plate and its decorations over the oven.
bool View4::init() {
  Log_Index = 1;
  setStep(0);
  beginBuild();
  addBackground();
  Panel_Oven = addDesignSprite("V4_Panel_Oven.png", 776, 531);
  setDesignScale(*Panel_Oven, 0.5f);
  buildBowl();
  buildTableItems();
  Bowl_Dummy = addHitArea(508, 258, 5);
  Tin_Dummy = addHitArea(kTinArea.x, kTinArea.y, 2);
  Tool_Dummy = addHitArea(kOffScreen.x, kOffScreen.y, 1);
  buildDraggedTools();
  buildTinAndOven();
  buildPlateAndDecorations();
  Plate_Dummy = addHitArea(kPlateArea.x, kPlateArea.y, 2);
  Oven_Dummy = addHitArea(805, 283, 2);
  buildCategoryButtons();
  Hand_Indic = addDesignSprite("hand_indic.png", 754, 442, 12);
  setDesignScale(*Hand_Indic, 0.7f);
  pointHint({754, 442}, kBowlHint);
  setSidePanel();
  setSettingPanel();
  endBuild();
  return true;
}

// The ingredient layers lie between the bowl's back and front, each at scale 0 until its
// ingredient goes in.
void View4::buildBowl() {
  Bowel_Shdow = addDesignSprite("V4_Bowel_Shdow.png", 513, 147);
  Bowel_Back = addDesignSprite("V4_Bowel_Back.png", kBowlAt.x, kBowlAt.y);
  const auto layer = [this](const char* picture) {
    Sprite* s = addDesignSprite(picture, kBowlAt.x, kBowlAt.y);
    s->setScale(0);
    return s;
  };
  Bowel_Flour = layer("V4_Bowel_Flour.png");
  Bowel_Baking = layer("V4_Bowel_Baking.png");
  Bowel_Suger = layer("V4_Bowel_Suger.png");
  Bowel_Butter = layer("V4_Bowel_Butter.png");
  Bowel_Egg = layer("V4_Bowel_egg.png");
  Bowel_Milk = layer("V4_Bowel_Milk.png");
  Bowel_Front = addDesignSprite("V4_Bowel_Front.png", kBowlAt.x, kBowlAt.y);
}

void View4::buildTableItems() {
  Panel_Water_Shdow = addDesignSprite("V4_Panel_Water_Shdow.png", 926, 170);
  Panel_Water = addDesignSprite("V4_Panel_Water.png", 933, 264);
  Panel_Flour = addDesignSprite("V4_Panel_Flour.png", 751, 317);
  Panel_Baking = addDesignSprite("V4_Panel_Baking.png", 838, 197);
  Panel_Milk = addDesignSprite("V4_Panel_Milk.png", 303, 294);
  Panel_Plate = addDesignSprite("V4_Panel_Plate.png", 261, 180);
  Panel_Plate_Butter = addLocalSprite(*Panel_Plate, "V4_Panel_Plate_Butter.png", 108, 53);
  Panel_Suger = addDesignSprite("V4_Panel_Suger.png", 137, 255);
  Panel_Egg = addDesignSprite("V4_Panel_Egg.png", 677, 171);
  setDesignScale(*Panel_Egg, 0.8f);
  Panel_Mix = addDesignSprite("V4_Panel_Mix.png", kMixerWaiting.x, kMixerWaiting.y);  // beyond the right edge
}

// The anchors put the finger where the hand would hold each tool.
void View4::buildDraggedTools() {
  const auto offScreen = [this](const char* picture) {
    return addDesignSprite(picture, kOffScreen.x, kOffScreen.y);
  };
  Use_Flour = offScreen("V4_Use_Flour.png");
  Use_Baking = offScreen("V4_Use_Baking.png");
  Use_Suger = offScreen("V4_Use_Suger.png");
  Use_Egg = offScreen("V4_Use_Egg_Ani_1.png");
  Use_Egg->setAnchorPoint({0.5f, 0.7f});
  Use_Plate = offScreen("V4_Use_Plate.png");
  Use_Plate->setAnchorPoint({0.5f, 0.1f});
  Use_Plate_Butter = addLocalSprite(*Use_Plate, "V4_Panel_Plate_Butter.png", 102, 49);
  Use_Milk = offScreen("V4_Use_Milk.png");
  Use_Water = offScreen("V4_Panel_Water.png");  // the table's bottle, held by its neck
  Use_Water->setAnchorPoint({1, 0.7f});
  Use_Mix = offScreen("V4_Use_Mix_1.png");
  Use_Mix->setAnchorPoint({0.5f, 0.9f});
  Use_Mix_2 = addLocalSprite(*Use_Mix, "V4_Use_Mix_2.png", 31, -27, -1);  // the shaft, behind the body
  Use_Mix_3 = addLocalSprite(*Use_Mix, "V4_Use_Mix_3.png", 32, -54);
}

// The tin exists twice: outside as three layer sprites, inside the oven as three children of
// the oven; only one set shows at a time.
void View4::buildTinAndOven() {
  CB_Back = addDesignSprite("V4_CB_Back.png", kTinWaiting.x, kTinWaiting.y);
  CB_Lqd = addDesignSprite("V4_CB_Lqd.png", kTinWaiting.x, kTinWaiting.y);
  CB_Front = addDesignSprite("V4_CB_Front.png", kTinWaiting.x, kTinWaiting.y);
  setDesignScale(*CB_Back, 1.5f);
  CB_Lqd->setScale(0);
  setDesignScale(*CB_Front, 1.5f);

  Oven = addDesignSprite("V4_Use_Oven_1.png", kOvenWaiting.x, kOvenWaiting.y);
  const auto part = [this](const char* picture, float x, float y, bool shown) {
    Sprite* s = addLocalSprite(*Oven, picture, x, y);
    s->setVisible(shown);
    return s;
  };
  Oven_CB_Back = part("V4_CB_Back.png", 193, 138, false);
  Oven_CB_Lqd = part("V4_CB_Lqd.png", 193, 138, false);
  Oven_CB_Front = part("V4_CB_Front.png", 193, 138, false);
  Oven_Lit = part("V4_Use_Oven_4.png", 194, 106, false);
  Oven_Door = part("V4_Use_Oven_2.png", 193, 111, true);
  Oven_Door_Open = part("V4_Use_Oven_3.png", -13, 106, false);
  Oven_Knob = part("V4_Use_Oven_5.png", 303, 236, true);
}

// The decorations start without a picture; the candle is added last, so it draws on top.
void View4::buildPlateAndDecorations() {
  Cake_Plate = addDesignSprite("V4_CK_Plate.png", -200, 200);
  Cake = addLocalSprite(*Cake_Plate, "V4_Plate_Cacke.png", 164, 123);
  Cake->setVisible(false);
  Cake_Topping = addEmptySprite(kDecorations.x, kDecorations.y);
  Cake_Cream = addEmptySprite(kDecorations.x, kDecorations.y);
  Cake_Candle = addEmptySprite(kDecorations.x, kDecorations.y);
}

// One uniform scale, the mean of the two ratios; below the bottom edge until the cake is plated.
void View4::buildCategoryButtons() {
  for (int i = 1; i <= 3; ++i) {
    CD_Btn[i] = addDesignSprite(formatString("V4_CD_Btn_%d.png", i), kCategoryX[i], -100);
    CD_Btn[i]->setScale((SCALE_RATIO_X + SCALE_RATIO_Y) / 2);
  }
}

void View4::raiseCategoryButtons() {
  for (int i = 1; i <= 3; ++i) CD_Btn[i]->runAction(moveTo(0.5, designAt(kCategoryX[i], 65)));
}

Sprite* View4::addHitArea(float x, float y, float widthFactor) {
  Sprite* area = addDesignSprite("CloseSelected.png", x, y, kHidden);
  area->setScale(SCALE_RATIO_X * widthFactor, SCALE_RATIO_Y);
  return area;
}

Sprite* View4::addEmptySprite(float x, float y) {
  Sprite* s = addChild(Sprite::create());
  setDesignScale(*s);
  s->setPosition(designAt(x, y));
  return s;
}

}  // namespace game
