// Level 5's ring puzzle: the ring button opens a popup with three outlines and three loose
// parts below them; each part is dragged onto its own outline, where it lands the moment its
// box touches the outline's hidden hit area. A part let go elsewhere flies home first. The
// third landing bursts in stars and closes the popup into the proposal.
//
//   from the ring tap    0 s popup grows · 1 s the parts answer, the hand points
//   from the 3rd landing 0 s stars · 0.5 s the popup swells and shrinks · 1 s Ring_Anim_Action

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "levels/view5/View5.h"

namespace game {

using namespace eng;

namespace {
// Local to the popup ([0] unused).
constexpr Vec2 kOutlines[4] = {{}, {161, 220}, {120, 178}, {204, 178}};
constexpr Vec2 kHomes[4] = {{}, {114, 51}, {167, 27}, {207, 28}};
constexpr float kPieceScales[4] = {0, 0.7f, 0.8f, 0.8f};
constexpr float kOutlineAreaScale = 0.4f;
constexpr int kPieceHeldZ = 5, kPieceReturningZ = 4;
constexpr Vec2 kGoneForGood{10000000, 10000000};

constexpr Vec2 kHandFrom{498, 298}, kHandTo{541, 463};  // the fingertip from part 1 to outline 1
constexpr Vec2 kRingButtonGone{1200, 60};
}  // namespace

// Outlines first, then their hit areas, then the parts, so the parts draw over the outlines.
void View5::Set_Ring_Popup() {
  Ring_Popup = addHiddenDesignSprite("V5_Ring_Popup.png", 512, 384);
  for (int k = 1; k <= 3; ++k)
    Ring_Slot[k] = addLocalSprite(*Ring_Popup, formatString("V5_RP_Shdow_%d.png", k), kOutlines[k].x, kOutlines[k].y);
  for (int k = 1; k <= 3; ++k) {
    Slot_Dummy[k] = addLocalSprite(*Ring_Popup, "CloseSelected.png", kOutlines[k].x, kOutlines[k].y);
    Slot_Dummy[k]->setScale(kOutlineAreaScale);
    Slot_Dummy[k]->setOpacity(0);
  }
  for (int k = 1; k <= 3; ++k) {
    Ring_Piece[k] = addLocalSprite(*Ring_Popup, formatString("V5_RP_Panel_%d.png", k), kHomes[k].x, kHomes[k].y);
    Ring_Piece[k]->setScale(kPieceScales[k]);
  }
}

void View5::buildHand() {
  Hand_Indic = addDesignSprite("hand_indic.png", 10000, 100000, 12);
  setDesignScale(*Hand_Indic, 0.7f);
  Hand_Indic->setRotation(90);
}

// The parts answer 1 s after the tap: 0.5 s of growing and 0.5 s of rest.
void View5::openRingPopup() {
  Ring_Busy = true;
  playSound("item_selection_3.mp3");
  Decor_Lock = true;  // for the rest of the scene
  Ring_Btn->stopAllActions();
  Ring_Btn->runAction(sequence(scaleTo(0.1, 0.9f * meanRatio()), scaleTo(0.1, meanRatio())));
  Ring_BG->runAction(scaleTo(0.2, SCALE_RATIO_X, SCALE_RATIO_Y));
  Ring_Popup->runAction(sequence(scaleTo(0.2, 1.1f * SCALE_RATIO_X, 1.1f * SCALE_RATIO_Y),
                                 scaleTo(0.3, SCALE_RATIO_X, SCALE_RATIO_Y), delayTime(0.5),
                                 callBack(&View5::Ring_Touch_Enable), callBack(&View5::Hand_Indic_Action1)));
}

void View5::Ring_Touch_Enable(Node*) {
  Piece_Drag = kPieceIdle;
  Piece_Lock = false;
}

void View5::Hand_Indic_Action1(Node*) {
  Hand_Indic->setPosition(designAt(kHandFrom.x, kHandFrom.y));
  Hand_Indic->runAction(repeatForever(sequence(show(), moveTo(1.5, designAt(kHandTo.x, kHandTo.y)), hide(),
                                               moveTo(0, designAt(kHandFrom.x, kHandFrom.y)))));
}

// The first part under the finger, in the order 1, 2, 3; the hand is gone for good.
void View5::pickPiece(Vec2 inPopup) {
  for (int k = 1; k <= 3; ++k) {
    if (!Ring_Piece[k]->getBoundingBox().containsPoint(inPopup)) continue;
    Hand_Indic->stopAllActions();
    Hand_Indic->setPosition(designAt(1000000, 1000000));
    playSound("button_tap_new.mp3");
    Piece_Lock = true;
    Ring_Popup->reorderChild(Ring_Piece[k], kPieceHeldZ);
    Piece_Drag = k;
    return;
  }
}

// The part's centre follows the finger; only its own outline takes it.
void View5::dragPiece(Vec2 inPopup) {
  const int k = Piece_Drag;
  Ring_Piece[k]->setPosition(inPopup);
  if (Ring_Piece[k]->getBoundingBox().intersectsRect(Slot_Dummy[k]->getBoundingBox())) landPiece(k);
}

// The part now shows in its outline, at the outline's scale; only the first part clicks.
void View5::landPiece(int k) {
  if (k == 1) playSound("button_tap_new.mp3");
  Piece_Lock = false;
  Piece_Drag = kPieceIdle;
  Ring_Piece[k]->setPosition(kGoneForGood);
  Ring_Slot[k]->setTexture(context_.engine.textures(), formatString("V5_RP_Panel_%d.png", k));
  Piece_Placed[k] = true;
  if (Piece_Placed[1] && Piece_Placed[2] && Piece_Placed[3]) closeRingPopup();
}

void View5::closeRingPopup() {
  playSound("star_exploding.mp3");
  addEffect("explosion_1.plist", 512, 384, 10);
  Piece_Lock = true;  // for good
  Ring_Btn->runAction(moveTo(0.5, designAt(kRingButtonGone.x, kRingButtonGone.y)));
  Ring_BG->runAction(sequence(delayTime(0.5), scaleTo(0.5, 0, 0)));
  Ring_Popup->runAction(sequence(delayTime(0.5), scaleTo(0.2, 1.1f * SCALE_RATIO_X, 1.1f * SCALE_RATIO_Y),
                                 scaleTo(0.3, 0, 0), callBack(&View5::Ring_Anim_Action)));
}

// Let go away from its outline: home in 0.3 s, and no part can be picked until it is there.
void View5::releasePiece() {
  const int k = Piece_Drag;
  Piece_Drag = kPieceHomeward * k;
  Ring_Popup->reorderChild(Ring_Piece[k], kPieceReturningZ);
  Ring_Piece[k]->runAction(sequence(moveTo(0.3, kHomes[k]), callBack(&View5::Ring_Touch_Enable)));
}

}  // namespace game
