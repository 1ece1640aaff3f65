// What each held tool does in one move event: it follows the finger, its tip (Tool_Dummy)
// meets what lies under it, and its task ends in finishTask().

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/PictureActions.h"
#include "levels/view2/View2.h"

namespace game {

using namespace eng;

namespace {
constexpr int kPlucked = 254;  // the opacity that marks a plucked piece
}  // namespace

// One stamp per move; every sample point under the tip counts once.
void View2::brushStroke(Vec2 p) {
  Use_Brush->setPosition(p);
  Use_Mask->setVisible(true);
  Brush_Stamp->setPosition(p + Vec2(0, 70 * SCALE_RATIO_Y));
  placeTip(kBrush, p);
  drawTexture();
  loopWhileOnMask(kBrush, Brush_Stamp->getBoundingBox().intersectsRect(Use_Mask->getBoundingBox()));
  for (int i = 1; i <= kSamples; ++i) {
    if (extrahair[i]->getOpacity() != 255 || !tipMeets(*extrahair[i])) continue;
    extrahair[i]->setOpacity(0);
    ++Mask_Count;
  }
  if (Mask_Count != kSamples) return;
  stopLoop(kBrush);
  Mask_Count = 0;
  finishTask(kBrush);
}

// The sound follows the finger itself over the mask; the tip washes the mask and leaves drops.
void View2::showerStroke(Vec2 p) {
  Use_Shower->setPosition(p);
  placeTip(kShower, p);
  if (Use_Mask->getBoundingBox().containsPoint(p)) startLoop(kShower);  // it stops only with the shower
  if (tipMeets(*Use_Mask)) {
    if (Use_Mask->getOpacity() <= 1) washMask();
    else Use_Mask->setOpacity(Use_Mask->getOpacity() - 1);
  }
  for (int i = 1; i <= kDrops; ++i) {
    if (Water_Drop[i]->isVisible() || !tipMeets(*Water_Drop[i])) continue;
    Water_Drop[i]->setVisible(true);
    ++Drop_Count;
  }
}

// 254 strokes have lowered the mask to opacity 1; this one takes it away.
void View2::washMask() {
  Use_Mask->setOpacity(0);
  Use_Mask->setVisible(false);
  Use_Mask->setOpacity(255);
  Shower_Particle->setVisible(false);
  finishTask(kShower);
  stopLoop(kShower);
}

void View2::towelStroke(Vec2 p) {
  Use_Towel->setPosition(p);
  placeTip(kTowel, p);
  for (int i = 1; i <= kDrops; ++i) {
    if (!Water_Drop[i]->isVisible() || !tipMeets(*Water_Drop[i])) continue;
    Water_Drop[i]->setVisible(false);
    --Drop_Count;
  }
  loopWhileOnMask(kTowel, tipMeets(*Use_Mask));
  if (Drop_Count != 0) return;
  finishTask(kTowel);
  stopLoop(kTowel);
}

void View2::tweezersStroke(Vec2 p) {
  Use_Pluker->setPosition(p);
  placeTip(kTweezers, p);
  for (int i = 1; i <= kBrows; ++i) {
    if (Brow_Hair[i]->getOpacity() != 255 || !tipMeets(*Brow_Hair[i])) continue;
    pluck(i);
    if (allPlucked()) finishTask(kTweezers);
  }
}

// Pulled up over the hair and the tray, then dropped off the bottom of the screen.
void View2::pluck(int i) {
  Sprite* piece = Brow_Hair[i];
  piece->setOpacity(kPlucked);
  reorderChild(piece, 10);
  const Vec2 at = piece->getPosition();
  piece->runAction(sequence(moveTo(0.3, at + Vec2(0, 20 * SCALE_RATIO_Y)),
                            moveTo(0.8, {at.x - 20 * SCALE_RATIO_X, -30 * SCALE_RATIO_Y})));
  TextureCache& textures = context_.engine.textures();
  Use_Pluker->runAction(animate({textures.get("V2_Use_Pluker_2.png"), textures.get("V2_Use_Pluker_1.png")}, 0.1));
  playSound("Twizzer.mp3");
  Plucked[i] = 1;
}

bool View2::allPlucked() const {
  for (int i = 1; i <= kBrows; ++i)
    if (Plucked[i] != 1) return false;
  return true;
}

// The targets are the drop spots, whether the towel has dried the drops or not.
void View2::steamerStroke(Vec2 p) {
  Use_Stemer->setPosition(p);
  placeTip(kSteamer, p);
  for (int i = 1; i <= kDrops; ++i) {
    if (Steam_Done[i] != 0 || !tipMeets(*Water_Drop[i])) continue;
    Steam_Particle->setVisible(true);
    Steam_Done[i] = 1;
    if (!allSteamed()) continue;
    Steam_Particle->setVisible(false);
    finishTask(kSteamer);
    Tool_Dummy->setPosition(designAt(1000000, 100000));  // so the check below finds no mask
    stopLoop(kSteamer);
  }
  loopWhileOnMask(kSteamer, tipMeets(*Use_Mask));
}

bool View2::allSteamed() const {
  for (int i = 1; i <= kDrops; ++i)
    if (Steam_Done[i] != 1) return false;
  return true;
}

}  // namespace game
