#pragma once
// Level 4, the kitchen: flour, baking powder, sugar, butter, an egg, milk and water go into the
// mixing bowl one after another, the mixer turns them into batter, the batter goes into the
// cake tin, the tin bakes in the oven and the cake is lifted onto a serving plate, where a
// candle, a cream and a topping chosen from three slide-in panels decorate it. Once one of
// each has been chosen the level counts as finished.
//
// The class is split by concern: View4.cpp builds the scene, View4Steps.cpp runs the step
// machine (touch dispatch, the hint hand, the release rule and the two dispatchers of the
// tools' call-backs), View4Batter.cpp the ingredients and the mixer, View4Oven.cpp the bowl,
// the tin, the oven and the plating, View4Decoration.cpp the decoration panels.
//
// Arrays are indexed from 1 as the game counts them ([0] unused).

#include <memory>

#include "engine/actions/Action.h"
#include "engine/scene/ParticleSystem.h"
#include "levels/frame/LevelLayer.h"

namespace game {

class View4 : public LevelLayer {
 public:
  // What the finger or the running animation is doing with a tool (`Tool_Drag`). While held,
  // a tool's number; 100 × that number while it pours, slides off or flies back.
  static constexpr int kFlour = 1, kBaking = 2, kSugar = 3, kButter = 4, kEgg = 5, kMilk = 6, kWater = 7,
                       kMixer = 8, kBowl = 9, kTin = 10, kBakedTin = 11;
  static constexpr int kEggCracking = 1000;   // the egg has reached the bowl
  static constexpr int kTinReturning = 1000;  // the tin with batter flies back after a release
  static constexpr int kTinInOven = 10000;    // the tin is in the oven, or has come back
  static constexpr int kDragIdle = 100000;    // a tool's flight or slide has been handled
  static constexpr int kLastStep = 18;        // decorating

  explicit View4(GameContext& context);
  static std::unique_ptr<View4> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) {
    return makeLevelScene<View4>(context, "View4");
  }

  // The three decoration panels with their items, beyond the left edge.
  void setSidePanel();
  // Slides the panel of `Panel_No` in and the other two out (all out for any other value).
  void outSidePanel();

  // Action call-backs; the node that ran the action is ignored (panel_In/panel_Out move it).
  void Hand_Indic_Action1(eng::Node* node);  // hint: the mixer into the bowl
  void Hand_Indic_Action2(eng::Node* node);  // hint: the bowl to the tin
  void Hand_Indic_Action3(eng::Node* node);  // hint: the oven door
  void All_Touch_Enable(eng::Node* node);    // a tool's slide or flight has ended
  void All_Tool_Complet_Action(eng::Node* node);  // a pour has ended
  void Egg_Action1(eng::Node* node);
  void Egg_Action2(eng::Node* node);
  void panel_In(eng::Node* node);
  void panel_Out(eng::Node* node);

  // One-shot timer call-backs; the time is ignored.
  void Egg_Action3(float dt);
  void Mix_Action(float dt);
  void Cacke_Ready(float dt);
  void toolTouchEnabled(float dt);

  // The oven icon and the bowl.
  eng::Sprite* Panel_Oven = nullptr;
  eng::Sprite* Bowel_Shdow = nullptr;
  eng::Sprite* Bowel_Back = nullptr;
  eng::Sprite* Bowel_Front = nullptr;
  eng::Sprite* Bowel_Flour = nullptr;
  eng::Sprite* Bowel_Baking = nullptr;
  eng::Sprite* Bowel_Suger = nullptr;
  eng::Sprite* Bowel_Butter = nullptr;
  eng::Sprite* Bowel_Egg = nullptr;
  eng::Sprite* Bowel_Milk = nullptr;  // also the batter while and after mixing
  // The table items.
  eng::Sprite* Panel_Flour = nullptr;
  eng::Sprite* Panel_Baking = nullptr;
  eng::Sprite* Panel_Suger = nullptr;
  eng::Sprite* Panel_Plate = nullptr;
  eng::Sprite* Panel_Plate_Butter = nullptr;
  eng::Sprite* Panel_Egg = nullptr;
  eng::Sprite* Panel_Milk = nullptr;
  eng::Sprite* Panel_Water = nullptr;
  eng::Sprite* Panel_Water_Shdow = nullptr;
  eng::Sprite* Panel_Mix = nullptr;
  // The tools while dragged, poured or animated.
  eng::Sprite* Use_Flour = nullptr;
  eng::Sprite* Use_Baking = nullptr;
  eng::Sprite* Use_Suger = nullptr;
  eng::Sprite* Use_Egg = nullptr;
  eng::Sprite* Use_Plate = nullptr;
  eng::Sprite* Use_Plate_Butter = nullptr;
  eng::Sprite* Use_Milk = nullptr;
  eng::Sprite* Use_Water = nullptr;
  eng::Sprite* Use_Mix = nullptr;
  eng::Sprite* Use_Mix_2 = nullptr;
  eng::Sprite* Use_Mix_3 = nullptr;  // the beaters
  // The cake tin outside the oven, the oven and the tin as seen inside it.
  eng::Sprite* CB_Back = nullptr;
  eng::Sprite* CB_Lqd = nullptr;
  eng::Sprite* CB_Front = nullptr;
  eng::Sprite* Oven = nullptr;
  eng::Sprite* Oven_CB_Back = nullptr;
  eng::Sprite* Oven_CB_Lqd = nullptr;
  eng::Sprite* Oven_CB_Front = nullptr;
  eng::Sprite* Oven_Lit = nullptr;
  eng::Sprite* Oven_Door = nullptr;
  eng::Sprite* Oven_Door_Open = nullptr;
  eng::Sprite* Oven_Knob = nullptr;  // 90 degrees is on
  // The serving plate, the cake and its decorations.
  eng::Sprite* Cake_Plate = nullptr;
  eng::Sprite* Cake = nullptr;
  eng::Sprite* Cake_Topping = nullptr;
  eng::Sprite* Cake_Cream = nullptr;
  eng::Sprite* Cake_Candle = nullptr;
  // Hidden hit areas, behind the background.
  eng::Sprite* Tool_Dummy = nullptr;  // travels with the held tool
  eng::Sprite* Bowl_Dummy = nullptr;
  eng::Sprite* Tin_Dummy = nullptr;
  eng::Sprite* Plate_Dummy = nullptr;
  eng::Sprite* Oven_Dummy = nullptr;
  // Decoration: category buttons, panels and their items.
  eng::Sprite* CD_Btn[4] = {};
  eng::Sprite* Side_Panel[4] = {};
  eng::Sprite* Side_Candel[4] = {};
  eng::Sprite* Side_Cream[4] = {};
  eng::Sprite* Side_Flv[4] = {};
  eng::Sprite* Hand_Indic = nullptr;
  // The pours' particle effects. Each removes itself when it has run out, so the pointers are
  // kept only as a record and never followed.
  eng::ParticleSystem* Pour_Flour = nullptr;
  eng::ParticleSystem* Pour_Baking = nullptr;
  eng::ParticleSystem* Pour_Sugar = nullptr;
  eng::ParticleSystem* Butter_Drop = nullptr;
  eng::ParticleSystem* Pour_Milk = nullptr;
  eng::ParticleSystem* Pour_Water = nullptr;
  eng::ParticleSystem* Pour_Mixer = nullptr;

  int Tool_Step = 0;  // 0 flour … 17 the cake onto the plate, 18 decorating; moved only by setStep()
  int Tool_Drag = 0;
  bool Tool_In_Use = false;  // a tool is out and its handling is not finished
  int Panel_No = 0;          // decoration category whose panel is in, 0 before the first
  bool Panel_Lock = false;   // category buttons and items ignore touches
  bool Candle_Chosen = false, Cream_Chosen = false, Topping_Chosen = false;
  int Log_Index = 1;

 protected:
  void levelTouchBegan(const eng::Touch& touch, bool mainOpen) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

 private:
  bool init();
  // Scene building (View4.cpp).
  void buildBowl();
  void buildTableItems();
  void buildDraggedTools();
  void buildTinAndOven();
  void buildPlateAndDecorations();
  void buildCategoryButtons();
  eng::Sprite* addHitArea(float x, float y, float widthFactor);
  eng::Sprite* addEmptySprite(float x, float y);

  // The step machine (View4Steps.cpp).
  void setStep(int step);
  void takeStepTouch(eng::Vec2 inLayer, eng::Vec2 inOven);
  void letGo();
  void sendBatterToolBack(int tool);
  void flyBack(std::initializer_list<eng::Sprite*> sprites, eng::Vec2 home);
  bool settleTool();  // All_Touch_Enable's work; true while an arrival it started is under way
  void pointHint(eng::Vec2 from, eng::Vec2 to);
  void pulseHint(eng::Vec2 at);
  void putHandAway();
  void stopEffects();
  eng::Vec2 offScreen() const;
  eng::Vec2 design(eng::Vec2 p) const { return designAt(p.x, p.y); }
  std::unique_ptr<eng::Action> callBack(void (View4::*method)(eng::Node*));
  eng::ParticleSystem* addPour(const char* plist, eng::Vec2 at, int z);
  bool touches(const eng::Sprite* area) const;

  // The ingredients and the mixer (View4Batter.cpp).
  void takeBatterTool(int tool, eng::Vec2 p);
  void dragBatterTool(eng::Vec2 p);
  void pourIntoBowl(int tool);
  void dropEgg();
  void startMixing();
  void slideBatterToolOff(int tool);
  bool settleBatterTool(int tool);
  void putBackOnTable(int tool);

  // The bowl, the tin, the oven and the plate (View4Oven.cpp).
  void takeBowl(eng::Vec2 p);
  void dragBowl(eng::Vec2 p);
  void pourIntoTin();
  void slideBowlOff();
  void settleBowl();
  void callOven();
  void openDoorForTin();
  void closeDoorOnTin();
  void switchOvenOn();
  void switchOvenOff();
  void openDoorOnCake();
  void takeTin(eng::Vec2 p);
  void dragTin(eng::Vec2 p);
  void takeBakedCake(eng::Vec2 p);
  void dragBakedCake(eng::Vec2 p);
  void plateCake();
  void settleBakedTin();
  void placeTin(eng::Vec2 p);
  void putTinInOven();

  // Decoration (View4Decoration.cpp).
  void tapCategoryButtons(eng::Vec2 p);
  void chooseCategory(int category);
  void tapPanelItems(const eng::Touch& touch);
  void chooseItem(int category, int item);
  void raiseCategoryButtons();
};

}  // namespace game
