#pragma once
// Level 5, the proposal: the boy and the girl (dressed as in level 3, beside the cake of
// level 4) stand in a room that the player decorates from a side panel of five decoration
// buttons. Then a ring button opens a popup where three ring parts are dragged onto their
// outlines; the whole ring bursts in stars, the boy proposes, and the Done button lights up.
// The scene counts as completed as soon as it is built.
//
//   stage              how it starts                               what answers
//   waiting            scene built                                 Decor_Btn, camera, settings
//   decorating         Decor_Btn tapped: the panel slides in       the five decoration buttons (each once)
//   ring offered       fifth decoration: Ring_Btn takes Decor_Btn's place, free 1 s later
//   ring popup         Ring_Btn tapped (Ring_Busy)                 the ring parts only
//   proposal           popup closed (Ring_Busy cleared)            camera, settings; Done at the end
//
// The camera takes framed photos whenever no photo is under way and the ring popup is closed.
//
// The class is split by concern: View5.cpp builds the room and routes the touches,
// View5Decor.cpp runs the decoration panel, View5Ring.cpp the ring popup and its parts,
// View5Characters.cpp the couple, their outfits and the proposal chain.
//
// Arrays are indexed from 1 as the game counts them ([0] unused).

#include <memory>

#include "engine/actions/Action.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "levels/frame/LevelLayer.h"
#include "levels/frame/Photo.h"

namespace game {

class View5 : public LevelLayer {
 public:
  // What the finger is doing with a ring part (`Piece_Drag`): 1–3 dragging part k,
  // 100 × k part k flying home, kPieceIdle none.
  static constexpr int kPieceHomeward = 100;
  static constexpr int kPieceIdle = 100000;

  explicit View5(GameContext& context);
  static std::unique_ptr<View5> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) {
    return makeLevelScene<View5>(context, "View5");
  }

  // Touch-event handler of the five decoration buttons; only a press ended on the button counts.
  void event(eng::Button* sender, eng::Button::TouchEvent type);
  // Builds the ring popup, its outlines, their hit areas and the loose parts, at scale 0.
  void Set_Ring_Popup();

  // Action call-backs; the node that ran the action is ignored.
  void All_Touch_Eanble(eng::Node* node);    // the ring button has arrived: Decor_Lock = false
  void Ring_Touch_Enable(eng::Node* node);   // the parts can be picked
  void Hand_Indic_Action1(eng::Node* node);  // the pointing hand shows the first drag
  void Ring_Anim_Action(eng::Node* node);    // the popup has closed: the proposal starts
  // One-shot timer call-backs of the proposal; the time is ignored.
  void Ring_Anim_Action1(float dt);
  void Ring_Anim_Action2(float dt);
  void Ring_Anim_Action3(float dt);

  // The room.
  eng::Sprite* Ghost = nullptr;
  eng::Sprite* Sofa = nullptr;
  eng::Sprite* Table = nullptr;
  eng::Sprite* Light_1 = nullptr;
  eng::Sprite* Light_2 = nullptr;
  eng::Sprite* Use_Obj_1 = nullptr;
  eng::Sprite* Use_Obj_3 = nullptr;
  eng::Sprite* Use_Obj_4 = nullptr;
  eng::Sprite* Use_Obj_5_1 = nullptr;
  eng::Sprite* Use_Obj_5_2 = nullptr;
  // The cake of level 4.
  eng::Sprite* Cake_Plate = nullptr;
  eng::Sprite* Cake = nullptr;
  eng::Sprite* Cake_Topping = nullptr;
  eng::Sprite* Cake_Cream = nullptr;
  eng::Sprite* Cake_Candle = nullptr;
  eng::SkeletonNode* Boy = nullptr;
  eng::SkeletonNode* Girl = nullptr;
  // The decoration panel and the two buttons that take turns at the lower right.
  eng::Sprite* Side_Panel = nullptr;
  eng::ScrollView* Obj_Scroll = nullptr;
  eng::Button* Side_Obj[6] = {};
  eng::Sprite* Right_Mark[6] = {};
  eng::Sprite* Decor_Btn = nullptr;
  eng::Sprite* Ring_Btn = nullptr;
  // The ring popup.
  eng::Sprite* Hand_Indic = nullptr;
  eng::Sprite* Ring_BG = nullptr;
  eng::Sprite* Ring_Popup = nullptr;
  eng::Sprite* Ring_Slot[4] = {};
  eng::Sprite* Slot_Dummy[4] = {};
  eng::Sprite* Ring_Piece[4] = {};
  // Camera, backdrop, frame, flash and the photo with its share and close buttons.
  LevelPhoto photo;

  bool Decor_Lock = false;  // Decor_Btn and Ring_Btn ignore taps
  bool Ring_Busy = false;   // the ring popup is open: the frame and the main buttons ignore touches
  bool Piece_Lock = true;   // the ring parts ignore touches
  int Piece_Drag = 0;
  bool Piece_Placed[4] = {};
  int Log_Index = 1;

 protected:
  bool frameBranchesOpen() const override { return LevelLayer::frameBranchesOpen() && !Ring_Busy; }
  void levelTouchBegan(const eng::Touch& touch, bool mainOpen) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

 private:
  bool init();
  // Scene building (View5.cpp).
  void buildRoom();
  void buildCake();
  void setUpPhoto();
  eng::Sprite* addHiddenDesignSprite(const char* picture, float x, float y, int z = 0);
  float meanRatio() const { return (SCALE_RATIO_X + SCALE_RATIO_Y) / 2; }
  std::unique_ptr<eng::Action> callBack(void (View5::*method)(eng::Node*));
  void after(const char* key, void (View5::*method)(float), float seconds);

  // The decoration panel (View5Decor.cpp).
  void buildSidePanel();
  void buildTurnButtons();
  void openDecorPanel();
  void placeDecoration(int k);
  void offerTheRing();
  bool allDecorationsPlaced() const;

  // The ring popup (View5Ring.cpp).
  void buildHand();
  void openRingPopup();
  void pickPiece(eng::Vec2 inPopup);
  void dragPiece(eng::Vec2 inPopup);
  void landPiece(int k);
  void closeRingPopup();
  void releasePiece();

  // The couple (View5Characters.cpp).
  void buildCharacters();
  eng::SkeletonNode* addCharacter(const char* json, const char* atlas, float x, float y, float scale);
  void dressTheGirl();
  void switchAnimation(eng::SkeletonNode* who, const char* animation, bool loop);
  // Who shows the ring: the boy before he gives it, the girl from then on.
  void showRingOn(eng::SkeletonNode* who);
};

}  // namespace game
