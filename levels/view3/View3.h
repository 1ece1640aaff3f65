#pragma once
// Level 3, the dress-up: the girl stands alone in a room and the player chooses her dress,
// earrings, necklace and shoes. A wobbling menu button in the lower right corner fans out four
// category buttons; a category slides its wardrobe panel in from the left edge, and a tap on
// an item of its list puts it on the girl at once. The camera takes framed photos of her.
// The level has no task to finish: it counts as completed, and Next answers, from the start.
// The four choices stay in SEL_DRESS, SEL_EARRING, SEL_NACK and SEL_SHOES for level 5.
//
// View3.cpp builds the scene and answers the menu, View3Wardrobe.cpp the wardrobe panels, their
// lists and the dressing rules; the photo is the shared LevelPhoto.
//
// Arrays are indexed as the game counts them: Main_Btn[0] is the menu toggle, [1..4] the
// categories; Side_Panel[1..4] ([0] unused); the list buttons [0] none, [1..8] the items.

#include <memory>

#include "engine/scene/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "levels/frame/LevelLayer.h"
#include "levels/frame/Photo.h"

namespace game {

class View3 : public LevelLayer {
 public:
  // The wardrobe's categories, also the values of Panel_No (0: no panel in).
  static constexpr int kDress = 1, kEarrings = 2, kNecklace = 3, kShoes = 4;

  explicit View3(GameContext& context);
  static std::unique_ptr<View3> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) { return makeLevelScene<View3>(context, "View3"); }

  // The wardrobe (View3Wardrobe.cpp).
  void setSidePanel();
  void outSidePanel();             // Panel_No's panel in, the others out
  void panel_In(eng::Node* node);  // 0.6 s to x 58
  void panel_Out(eng::Node* node);  // 0.6 s to x -200, then restartScroll
  void restartScroll(eng::Node* node);  // the dress list back to its top; `node` is ignored
  void event(eng::Button* sender, eng::Button::TouchEvent type);  // all 36 list buttons

  // One-shot timer call-backs; the time is ignored.
  void Main_Touch_Enable(float dt);  // Main_Lock = false
  void toolTouchEnabled(float dt);   // Panel_Lock = false

  eng::SkeletonNode* Girl = nullptr;
  eng::Sprite* Main_Btn[5] = {};
  bool Main_Lock = false;   // the menu ignores taps, for 0.8 s after a toggle
  bool Main_Open = false;   // the category buttons are fanned out
  bool Panel_Lock = false;  // the categories ignore taps, for 1 s after a choice
  int Panel_No = 0;         // the category whose panel is in; 0 none

  eng::Sprite* Side_Panel[5] = {};
  eng::ScrollView* Dress_Scroll = nullptr;
  eng::ScrollView* Earring_Scroll = nullptr;
  eng::ScrollView* Nack_Scroll = nullptr;
  eng::ScrollView* Shoes_Scroll = nullptr;
  eng::Button* Dress_Btn[9] = {};
  eng::Button* Earring_Btn[9] = {};
  eng::Button* Nack_Btn[9] = {};
  eng::Button* Shoes_Btn[9] = {};

  // Camera, backdrop, frame, flash and the photo with its share and close buttons.
  LevelPhoto photo;

  int Log_Index = 0;

 protected:
  void levelTouchBegan(const eng::Touch& touch, bool mainOpen) override;
  void onTouchEnded(const eng::Touch& touch) override;

 private:
  bool init();
  void buildGirl();
  void buildMainButtons();
  void foldMainButtons();
  void setUpPhoto();
  void toggleMenu();
  void chooseCategory(int i);

  // The wardrobe (View3Wardrobe.cpp).
  eng::ScrollView* buildList(int category);
  eng::Button** buttonsOf(int category);
  void wear(int category, int item);
  void takeOff(int category);
};

}  // namespace game
