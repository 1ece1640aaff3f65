#pragma once
// Level 1, the tidy room: a girl and a boy in an untidy room, and a side panel of five tools
// used in a fixed order: the book back on the shelf, the duster over four dust spots, a rose
// the boy gives to the girl, a diary that writes itself, and two decorations for the diary.
// When the fifth task is done the panel slides out and the level counts as finished.
//
// The class is split by concern: View1.cpp builds the scene and the shared popup moves,
// View1Tools.cpp runs the step machine and the two drag tasks, View1Rose.cpp the rose popup
// and the giving, View1Diary.cpp the writing and decorating popups.
//
// Arrays are indexed from 1 as the game counts them ([0] unused).

#include <memory>

#include "engine/actions/Action.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/SkeletonNode.h"
#include "levels/frame/LevelLayer.h"

namespace game {

class View1 : public LevelLayer {
 public:
  // What the finger is doing with a tool (`Tool_Drag`).
  static constexpr int kDragBook = 1;
  static constexpr int kDragDuster = 2;
  static constexpr int kBookReturning = 100;
  static constexpr int kDusterReturning = 200;
  static constexpr int kBookPlaced = 10000;
  static constexpr int kDragIdle = 100000;  // after a tool has come back (0 before the first drag)

  explicit View1(GameContext& context);
  static std::unique_ptr<View1> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) { return makeLevelScene<View1>(context, "View1"); }

  // The three popups, built hidden at scale 0.
  void Set_Rose_Popup();
  void Set_Tool4_Popup();
  void Set_Tool5_Popup();

  // Action call-backs; the node that ran the action is ignored.
  void All_Touch_Enable(eng::Node* node);   // a tool's flight back has ended
  void Back_Touch_Enable(eng::Node* node);  // a popup's closing has ended
  void End_Action(eng::Node* node);         // the side panel has slid out: the level is finished
  void RP_Touch_Enable(eng::Node* node);    // the roses can be chosen
  void T4_Pen_Action1(eng::Node* node);
  void T4_Pen_Action2(eng::Node* node);
  void T4_Pen_Action3(eng::Node* node);
  void T4_Pen_Action4(eng::Node* node);
  void T4_Pen_Action5(eng::Node* node);
  void T4_Pen_Action6(eng::Node* node);
  void T4_Pen_Action7(eng::Node* node);

  // One-shot timer call-backs; the time is ignored.
  void Open_T3_Popup(float dt);
  void Close_T3_Popup(float dt);
  void Give_Rose_Action(float dt);
  void Give_Rose_Action1(float dt);
  void Give_Rose_Action2(float dt);
  void Open_T4_Popup(float dt);
  void Close_T4_Popup(float dt);
  void Open_T5_Popup(float dt);
  void Close_T5_Popup(float dt);

  // The room.
  eng::Sprite* Table = nullptr;
  eng::Sprite* Chair_Left = nullptr;
  eng::Sprite* Chair_Right = nullptr;
  eng::SkeletonNode* Boy = nullptr;
  eng::SkeletonNode* Girl = nullptr;
  eng::Sprite* Dust[5] = {};
  eng::Sprite* Book_Floor = nullptr;
  eng::Sprite* Book_Use = nullptr;
  eng::Sprite* Duster_Use = nullptr;
  // Hidden hit areas, behind the background.
  eng::Sprite* Dust_Dummy[5] = {};
  eng::Sprite* Shelf_Dummy = nullptr;
  eng::Sprite* Tool_Dummy = nullptr;
  // The tool panel and the hints.
  eng::Sprite* Side_Panel = nullptr;
  eng::Sprite* Side_Tool[6] = {};
  eng::Sprite* Right_Mark[6] = {};
  eng::Sprite* Hand_Indic = nullptr;
  eng::Sprite* Dust_Indic[5] = {};
  // The popups.
  eng::Sprite* Popup_BG = nullptr;
  eng::Sprite* Rose_Popup = nullptr;
  eng::Sprite* Rose_Pop_Txt = nullptr;
  eng::Sprite* Panel_Rose[5] = {};
  eng::Sprite* T4_Popup = nullptr;
  eng::Sprite* T4_Diary = nullptr;
  eng::ProgressBar* Msg_Bar[7] = {};
  eng::Sprite* Pen_Use = nullptr;
  eng::Sprite* T5_Popup = nullptr;
  eng::Sprite* T5_Diary = nullptr;
  eng::Sprite* T5_Msg[7] = {};
  eng::Sprite* Love_Used = nullptr;
  eng::Sprite* Pattern_Used = nullptr;
  eng::Sprite* D_Btn1 = nullptr;
  eng::Sprite* D_Btn2 = nullptr;

  int Tool_Step = 0;  // 0 start … 7 decorating and the end; moved only by setStep()
  int Tool_Drag = 0;
  bool Tool_In_Use = false;  // a tool is out of the panel
  bool Tool1_Touched = false;
  bool Dust_Clean[5] = {};
  int Dust_Sound_On = 0;  // 1 while the looping dusting sound plays
  unsigned Dust_Sound_Id = 0;
  bool Touch_Lock = false;  // a popup is open: the frame, the panel and the book ignore touches
  bool Rose_Lock = true;    // the roses cannot be chosen
  int Rose_Choice = 0;      // 1 yellow, 2 pink, 3 red, 4 black
  int Log_Index = 1;

 protected:
  bool frameBranchesOpen() const override { return !Touch_Lock; }
  void levelTouchBegan(const eng::Touch& touch, bool mainOpen) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

 private:
  bool init();
  // Scene building (View1.cpp).
  void buildRoom();
  void buildCharacters();
  void buildSidePanel();
  void buildToolsAndHitAreas();
  void buildIndicators();
  eng::SkeletonNode* addCharacter(const char* json, const char* atlas, float x, float y);
  eng::Sprite* addPopup();
  // Popups grow in (0.2 s to 1.1, 0.3 s to 1), then run `then` if given; they shrink out the
  // same way to 0 and end in Back_Touch_Enable. The backdrop follows them.
  void openPopup(eng::Sprite* popup, std::unique_ptr<eng::Action> then);
  void closePopup(eng::Sprite* popup);
  std::unique_ptr<eng::Action> designScaleTo(double seconds, float s) const;
  std::unique_ptr<eng::Action> callBack(void (View1::*method)(eng::Node*));

  // The step machine and the room's tools (View1Tools.cpp).
  void setStep(int step);
  void pulseTool(int i);
  void pressTool(int i);
  void showTheBookTask();
  void takeDuster();
  void openRoseTask();
  void openDiaryWriting();
  void openDiaryDecorating();
  void pickUpBook(eng::Vec2 p);
  void dragBook(eng::Vec2 p);
  void letGoOfBook();
  void rubWithDuster(eng::Vec2 p);
  void rubSpot(int i);
  void wipeAwaySpot(int i);
  void letGoOfDuster();
  void sendDusterBack();
  void stopDustSound();
  bool allDustGone() const;

  // Roses (View1Rose.cpp).
  void chooseRose(eng::Vec2 inPopup);
  void switchAnimation(eng::SkeletonNode* who, const char* animation, bool loop, int rose);
  void showRose(eng::SkeletonNode* who, int rose);

  // The diary (View1Diary.cpp).
  void writeLine(int line);
  void tapDecorations(eng::Vec2 inPopup);
  void decorate(eng::Sprite* button, eng::Sprite* picture);
};

}  // namespace game
