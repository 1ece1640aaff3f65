/*
 * Builds the controls that surround a level's own play and turns touches and the back key into
 * panel moves, sound switching or a change of scene. A touch is tested against the frame's buttons
 * if frameBranchesOpen() allows it, and goes on to levelTouchBegan() either way. In the panel,
 * Setting_Open flips at the tap, while timers release Setting_Lock and update Setting_Active.
 * Opacity is state too: Next or Done and the camera count as ready at exactly 255. The ways out
 * call leaveLevel() first, so that a completion still due is recorded.
 */
#include "levels/frame/LevelLayer.h"

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "platform/ButtonFeedback.h"
#include "platform/GameGlobals.h"
#include "screens/Level_Screen.h"
#include "screens/LoadingScreen.h"

namespace game {

using namespace eng;

namespace {
// The settings buttons stack under the settings button while the panel is closed; open, the
// panel is an L: Replay to the right, Sound and then Level below.
constexpr Vec2 kStack{42, 629};
// Sound and Level drop in equal steps of 82 design units: 629, 547, 465.
constexpr Vec2 kReplayOpen{108, 629}, kSoundOpen{42, 547}, kLevelOpen{42, 465};
// Replay opens at x 108, almost where the closed camera sits (109), so the camera has to move on
// to 174 to make room.
constexpr Vec2 kCameraClosed{109, 629}, kCameraOpen{174, 629};
constexpr Vec2 kCameraBuilt{109, 628};
constexpr Vec2 kGoOn{981, 537}, kMore{981, 629};
constexpr float kPanelSeconds = 0.5f;  // the fan-out, and how long the settings button rests
}  // namespace

LevelLayer::LevelLayer(GameContext& context, const LevelFrameSettings& settings)
    : GameLayer(context), settings_(settings) {}

// --- building ---------------------------------------------------------------------------

void LevelLayer::beginBuild() {
  textures().purgeUnused();
  // Must come before anything is placed: the sprites and their actions are scaled by these ratios.
  readDesignRatios();
}

Sprite* LevelLayer::addBackground() {
  // This is the one-argument overload from GameLayer, not a recursive call; level 3 asks for
  // "View3_BG.png".
  BG = addBackground(formatString("View%d_BG.png", settings_.number));
  return BG;
}

void LevelLayer::setSettingPanel() {
  const auto stacked = [this](const char* picture) {
    return addDesignSprite(picture, kStack.x, kStack.y, settings_.panelZ);
  };
  Replay_Btn = stacked("Replay.png");
  Level_Btn = stacked("Level.png");
  Sound_Btn = stacked(MUSIC == 1 ? "Sound.png" : "Mute.png");
  Setting_Btn = stacked("Setting.png");  // added last of the four: it covers the stack

  Sprite* goOn = addDesignSprite(settings_.doneButton ? "Done.png" : "Next.png", kGoOn.x, kGoOn.y, settings_.panelZ);
  (settings_.doneButton ? Done_Btn : Next_Btn) = goOn;
  // Opacity doubles as the enabled flag: frameTouchBegan() accepts the button only at 255, so at 0
  // it is both invisible and dead until lightGoOnButton().
  goOn->setOpacity(settings_.goOnLit ? 255 : 0);
  goOn->runAction(pulse(SCALE_RATIO_X, SCALE_RATIO_Y, 1.1f, 0.5, 0.5));  // pulses even while transparent

  More_Btn = addDesignSprite("More_games.png", kMore.x, kMore.y, settings_.moreZ);
  More_Btn->runAction(wobble(SCALE_RATIO_X, SCALE_RATIO_Y));

  if (settings_.hasCamera) Camera_Btn = addDesignSprite("Camera.png", kCameraBuilt.x, kCameraBuilt.y);
  if (settings_.recordOnPanelBuilt) recordLevelCompleted();
}

void LevelLayer::endBuild() {
  if (MUSIC == 1) audio().setBackgroundMusicVolume(0.3f);
  listenToTouches();
  listenToKeys();
}

// --- completion -------------------------------------------------------------------------

void LevelLayer::recordLevelCompleted() {
  // Cleared so that leaveLevel() does not record the same completion a second time.
  completionDue_ = false;
  recordCompletedLevel(context_.engine.store(), settings_.number);
}

void LevelLayer::lightGoOnButton() {
  // Without a button, as before setSettingPanel() has run, this does nothing.
  if (Sprite* goOn = goOnButton()) goOn->setOpacity(255);
}

// --- touches ----------------------------------------------------------------------------

bool LevelLayer::frameBranchesOpen() const { return !Camera_Btn || Camera_Btn->getOpacity() == 255; }

bool LevelLayer::onTouchBegan(const Touch& touch) {
  // Asked once, before any branch runs, so the level gets the same answer the frame acted on. The
  // level is called even when it is false, which lets the photo's share and close buttons work
  // while the frame is gated.
  const bool open = frameBranchesOpen();
  if (open) frameTouchBegan(convertToNodeSpace(touch.location));
  levelTouchBegan(touch, open);
  return true;
}

void LevelLayer::frameTouchBegan(Vec2 p) {
  // A button this level does not have is null and counts as missed.
  const auto hit = [p](const Sprite* button) { return button && button->getBoundingBox().containsPoint(p); };
  // While the panel is closed the four buttons share one spot, so a tap there hits them all.
  // Setting_Active is false then and stays false until the fan-out ends, so the opening tap cannot
  // fall through to Replay or Level.
  if (hit(Setting_Btn) && !Setting_Lock) toggleSettingPanel();
  if (hit(Sound_Btn) && Setting_Active) switchSound();
  if (hit(Replay_Btn) && Setting_Active) replay();
  if (hit(Level_Btn) && Setting_Active) goToLevelSelection();
  const bool moreHit = hit(More_Btn);
  if (moreHit) {
    playSound("x_info.mp3");
    More_Btn->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
    context_.host.hideBannerAd();
  }
  Sprite* goOnBtn = goOnButton();
  // A touch that hits both buttons goes to more-games alone, unless goOnAfterMoreHit is set.
  if (hit(goOnBtn) && goOnBtn->getOpacity() == 255 && (!moreHit || settings_.goOnAfterMoreHit)) goOn();
}

void LevelLayer::toggleSettingPanel() {
  Setting_Btn->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
  // The lock lasts as long as the slide, so a second tap cannot reverse the buttons halfway.
  Setting_Lock = true;
  scheduleOnce("settingTouchEnabled", [this](float dt) { settingTouchEnabled(dt); }, kPanelSeconds);
  const auto slide = [this](Sprite* button, Vec2 to) {
    // The check is for Camera_Btn, which is null in levels without a camera.
    if (button) button->runAction(moveTo(kPanelSeconds, designAt(to.x, to.y)));
  };
  // Flipped before the branches, which therefore read the new state: false means the panel is now
  // closing.
  Setting_Open = !Setting_Open;
  if (!Setting_Open) {
    playSound("button_settingout.mp3");
    Setting_Btn->setTexture(textures(), "Setting.png");
    // No delay on closing: the buttons stop answering while they are still sliding back.
    scheduleOnce("isSettingButtonEnabled", [this](float dt) { isSettingButtonEnabled(dt); }, 0);
    for (Sprite* button : {Replay_Btn, Level_Btn, Sound_Btn}) slide(button, kStack);
    slide(Camera_Btn, kCameraClosed);
  } else {
    playSound("button_settingin.mp3");
    Setting_Btn->setTexture(textures(), "Close.png");
    // On opening, the buttons answer only after 0.5 s, when they have reached their places.
    scheduleOnce("isSettingButtonEnabled", [this](float dt) { isSettingButtonEnabled(dt); }, kPanelSeconds);
    slide(Replay_Btn, kReplayOpen);
    slide(Level_Btn, kLevelOpen);
    slide(Sound_Btn, kSoundOpen);
    slide(Camera_Btn, kCameraOpen);
  }
}

void LevelLayer::settingTouchEnabled(float) { Setting_Lock = false; }
// Copies the state at the moment the timer fires, so one call-back serves both opening and
// closing.
void LevelLayer::isSettingButtonEnabled(float) { Setting_Active = Setting_Open; }

// Switching off clicks first; switching on is silent, since the click is played while sound
// is still off.
void LevelLayer::switchSound() {
  playSound("x_info.mp3");
  Sound_Btn->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
  if (MUSIC == 1) {
    audio().setBackgroundMusicVolume(0);
    Sound_Btn->setTexture(textures(), "Mute.png");
    MUSIC = 0;
  } else {
    audio().setBackgroundMusicVolume(0.4f);
    Sound_Btn->setTexture(textures(), "Sound.png");
    MUSIC = 1;
  }
}

// The old scene is halted the moment the next one replaces it: no call-back of it runs again.
void LevelLayer::leaveLevel() {
  if (completionDue_) recordLevelCompleted();
  // Callers play their click after this call; played before it, the click would be cut off.
  audio().stopAllEffects();
}

// A fresh copy of this level, directly: no loading screen, no advertisement.
void LevelLayer::replay() {
  leaveLevel();
  playSound("x_info.mp3");
  Replay_Btn->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
  // If no level comes back, no scene is replaced and the current one stays.
  if (auto again = context_.makeLevel(settings_.number))
    director().replaceScene(std::move(again), 0.5f);
}

void LevelLayer::goToLevelSelection() {
  leaveLevel();
  playSound("x_info.mp3");
  Level_Btn->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
  // Set before the loading screen is created, as in goOn(), so the new scene already finds the
  // value.
  SEL_LVL = 1;
  context_.host.showFullScreenAd();
  director().replaceScene(LoadingScreen::createScene(context_), 0.5f);
}

void LevelLayer::goOn() {
  leaveLevel();
  playSound("x_info.mp3");
  const float m = (SCALE_RATIO_X + SCALE_RATIO_Y) / 2;  // one uniform scale
  // With ratios 1 and 0.8, m is 0.9: the button swells to 0.99 and settles at 0.9.
  goOnButton()->runAction(sequence(scaleTo(0.1, 1.1f * m), scaleTo(0.2, m)));
  SEL_LVL = settings_.goOnRoute;
  context_.host.showFullScreenAd();
  director().replaceScene(LoadingScreen::createScene(context_), 0.5f);
}

void LevelLayer::onKeyReleased(KeyCode key) {
  if (key != KeyCode::Back) return;
  log("you pressed keyback");
  // The back key plays no click, but it still passes through here so that an earned completion is
  // not lost.
  leaveLevel();
  director().replaceScene(Level_Screen::createScene(context_), 0.5f);
}

}  // namespace game
