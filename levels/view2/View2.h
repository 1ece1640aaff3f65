#pragma once
// Level 2, the face makeover: a close-up of the girl's face over a tool tray. Five tools are
// taken in a fixed order and dragged over the face: the brush uncovers a face mask through a
// paint layer, the shower washes the mask off (and leaves water drops), the towel dries the
// drops, the tweezers pluck three eyebrow pieces, the steamer passes over the seven drop
// spots. The level is finished when the steamer is back on the tray.
//
// The class is split by concern: View2.cpp builds the scene, View2Tools.cpp runs the step
// machine (taking a tool, letting it go, the flight back), View2Strokes.cpp what each tool
// does while it is dragged, View2Paint.cpp the paint layer.
//
// Arrays are indexed from 1 as the game counts them ([0] unused).

#include <memory>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "levels/frame/LevelLayer.h"

namespace game {

class View2 : public LevelLayer {
 public:
  static constexpr int kSamples = 86;  // hidden points the brush must touch
  static constexpr int kDrops = 7;     // water drops, and the spots the steamer passes over
  static constexpr int kBrows = 3;     // eyebrow pieces

  // The tools in the order they are used; Tool_Drag holds the number while a tool is held.
  static constexpr int kBrush = 1, kShower = 2, kTowel = 3, kTweezers = 4, kSteamer = 5;
  // Tool_Drag while tool k flies back is k × kReturning; once it is back, kDragIdle.
  static constexpr int kReturning = 100;
  static constexpr int kDragIdle = 100000;  // (0 before the first tool is taken)
  static constexpr int kFinished = 5;       // Tool_Step once the steamer's task is done

  explicit View2(GameContext& context);
  static std::unique_ptr<View2> create(GameContext& context);
  static std::unique_ptr<eng::Scene> createScene(GameContext& context) { return makeLevelScene<View2>(context, "View2"); }

  // The paint layer (View2Paint.cpp). clearTexture() copies the background and the three face
  // layers into it, opaque, so that it covers them unchanged; drawTexture() cuts the brush
  // stamp out of it where the stamp stands, uncovering the mask beneath.
  void clearTexture();
  void drawTexture();

  // A tool's flight back to the tray has ended; the node is ignored.
  void All_Touch_Enable(eng::Node* node);

  // The face.
  eng::Sprite* Char = nullptr;
  eng::Sprite* Char_Eyeball = nullptr;
  eng::Sprite* Char_Liner = nullptr;
  eng::Sprite* Char_Hair = nullptr;  // above the paint layer
  eng::Sprite* Char_Hand = nullptr;  // above the tray
  eng::Sprite* Use_Mask = nullptr;   // hidden until the brush first strokes
  eng::Sprite* Brow_Hair[kBrows + 1] = {};  // opacity 254 marks a plucked piece
  // The tray and its tools.
  eng::Sprite* Panel = nullptr;
  eng::Sprite* Panel_Mask = nullptr;  // decoration only
  eng::Sprite* Panel_Brush = nullptr;
  eng::Sprite* Panel_Shower = nullptr;
  eng::Sprite* Panel_Towel = nullptr;
  eng::Sprite* Panel_Pluker = nullptr;
  eng::Sprite* Panel_Stemer = nullptr;
  // The tools while held; off screen otherwise.
  eng::Sprite* Use_Brush = nullptr;
  eng::Sprite* Use_Shower = nullptr;
  eng::Sprite* Use_Towel = nullptr;
  eng::Sprite* Use_Pluker = nullptr;
  eng::Sprite* Use_Stemer = nullptr;
  eng::ParticleSystem* Shower_Particle = nullptr;  // child of Use_Shower
  eng::ParticleSystem* Steam_Particle = nullptr;   // child of Use_Stemer
  // Hidden hit areas.
  eng::Sprite* extrahair[kSamples + 1] = {};  // opacity 0 once the brush has touched it
  eng::Sprite* Water_Drop[kDrops + 1] = {};
  eng::Sprite* Tool_Dummy = nullptr;  // the held tool's tip
  // The paint layer and the stamp cut out of it.
  eng::RenderTexture* Paint_Layer = nullptr;
  eng::Sprite* Brush_Stamp = nullptr;

  int Tool_Step = 0;  // 0–5; moved only by finishTask()
  int Tool_Drag = 0;
  bool Tool_In_Use = false;  // a tool is out of the tray (held or flying back)
  int Mask_Count = 0;        // sample points touched by the brush
  int Drop_Count = 0;        // water drops shown and not yet dried
  int Plucked[kBrows + 1] = {};
  int Steam_Done[kDrops + 1] = {};
  int Sponge_Sound_On = 0, Shower_Sound_On = 0, Clean_Sound_On = 0, Steam_Sound_On = 0;  // 1 while it loops
  unsigned Sponge_Sound_Id = 0, Shower_Sound_Id = 0, Clean_Sound_Id = 0, Steam_Sound_Id = 0;
  int Log_Index = 1;

 protected:
  void levelTouchBegan(const eng::Touch& touch, bool mainOpen) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

 private:
  bool init();
  // Scene building (View2.cpp).
  void buildFace();
  void buildTray();
  void buildSamplePoints();
  void buildWaterDrops();
  void buildHeldTools();
  void buildPaintLayer();

  // The step machine (View2Tools.cpp).
  eng::Sprite* trayTool(int k) const;
  eng::Sprite* heldTool(int k) const;
  void hop(int k);
  void stopHop(int k);
  void takeTool(int k, eng::Vec2 p);
  void letGoOfTool(int k);
  void finishTask(int k);
  void flyBack(int k);
  void startLoop(int k);
  void stopLoop(int k);
  void placeTip(int k, eng::Vec2 p);
  bool tipMeets(const eng::Node& target) const;

  // The strokes, one move event each (View2Strokes.cpp).
  void brushStroke(eng::Vec2 p);
  void showerStroke(eng::Vec2 p);
  void towelStroke(eng::Vec2 p);
  void tweezersStroke(eng::Vec2 p);
  void steamerStroke(eng::Vec2 p);
  void washMask();
  void pluck(int i);
  bool allPlucked() const;
  bool allSteamed() const;
  void loopWhileOnMask(int k, bool onMask);
};

}  // namespace game
