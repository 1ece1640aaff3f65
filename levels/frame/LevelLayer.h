#pragma once
// The frame every level scene shares around its own play: the design ratios and the texture
// purge, the settings panel in the upper left corner (a settings button that fans out Replay,
// Sound and Level), the wobbling more-games button and the pulsing Next (or Done) button in
// the upper right corner, the back key, the advertising calls, the music volumes and the
// recording of a finished level. What differs between levels comes in a LevelFrameSettings.
//
// A level's builder calls, in its own order: beginBuild() first, addBackground(),
// setSettingPanel() where its panel belongs, endBuild() last. Its touches arrive through
// levelTouchBegan() (after the frame's branches), onTouchMoved() and onTouchEnded().

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/frame/LevelFrameSettings.h"
#include "platform/GameLayer.h"

namespace game {

class LevelLayer : public GameLayer {
 public:
  LevelLayer(GameContext& context, const LevelFrameSettings& settings);

  // Builds the settings panel, Next or Done, more-games (and the camera button where the
  // level has one); levels whose settings say so count as completed here.
  void setSettingPanel();
  // One-shot timer call-backs of the panel; `dt` is ignored.
  void settingTouchEnabled(float dt);     // Setting_Lock = false
  void isSettingButtonEnabled(float dt);  // Setting_Active = Setting_Open
  // Back key: straight to the level selection, no advertisement.
  void onKeyReleased(eng::KeyCode key) override;

  const LevelFrameSettings& frameSettings() const { return settings_; }
  // Next_Btn or Done_Btn, whichever this level has.
  eng::Sprite* goOnButton() const { return settings_.doneButton ? Done_Btn : Next_Btn; }

  eng::Sprite* BG = nullptr;
  eng::Sprite* Setting_Btn = nullptr;
  eng::Sprite* Sound_Btn = nullptr;
  eng::Sprite* Level_Btn = nullptr;
  eng::Sprite* Replay_Btn = nullptr;
  eng::Sprite* More_Btn = nullptr;
  eng::Sprite* Next_Btn = nullptr;    // levels 1–4
  eng::Sprite* Done_Btn = nullptr;    // level 5
  eng::Sprite* Camera_Btn = nullptr;  // levels 3 and 5; its opacity is 255 while no photo is under way
  bool Setting_Open = false;    // the panel is open
  bool Setting_Lock = false;    // Setting_Btn ignores taps (0.5 s after each toggle)
  bool Setting_Active = false;  // Sound, Replay and Level answer

 protected:
  // Frame steps that open every builder: purge the unused textures, compute the two ratios.
  void beginBuild();
  // The level's background "View<n>_BG.png", centred on the visible size, scaled by the ratios.
  eng::Sprite* addBackground();
  using GameLayer::addBackground;
  // Frame steps that close every builder: the music volume (0.3, if sound is on), then the
  // touch and key listeners at the layer's priority.
  void endBuild();

  // Records the level as completed; only the next level in order changes the progress.
  void recordLevelCompleted();
  // The level's last task is done, but its completion point (the end of an animation) is
  // still to come; leaving the scene before then records it on the way out.
  void completionEarned() { completionDue_ = true; }
  // Next or Done answers from now on (opacity 255); on every play, recorded or not.
  void lightGoOnButton();

  // Whether the frame's branches of touch began run on this touch. Default: always, except
  // while a photo is under way in a level with a camera.
  virtual bool frameBranchesOpen() const;
  // The level's own branches of touch began, after the frame's; `mainOpen` is what
  // frameBranchesOpen() answered for this touch (the levels that gate the frame also gate
  // their main branches with it). The touch is always taken.
  virtual void levelTouchBegan(const eng::Touch& touch, bool mainOpen) {}

 private:
  bool onTouchBegan(const eng::Touch& touch) override;
  // The frame's branches, each an independent test of `p` (layer space).
  void frameTouchBegan(eng::Vec2 p);
  void toggleSettingPanel();
  void switchSound();
  void replay();
  void goToLevelSelection();
  void goOn();
  // What every way out of the level does first, before its click and the next scene.
  void leaveLevel();

  LevelFrameSettings settings_;
  bool completionDue_ = false;  // earned, not yet recorded
};

// Wraps a new level layer in a scene named after its class.
template <class View>
std::unique_ptr<eng::Scene> makeLevelScene(GameContext& context, const char* name) {
  return sceneWith<View>(context, name);
}

}  // namespace game
