// Level 5's couple: the boy, and the girl in the outfit chosen in level 3; and the proposal,
// in which the ring passes from his skeleton to hers.
//
//   from the popup's close  0 s both "ring_1", he holds the ring · 0.2 s she has it
//                           0.7 s confetti, he laughs, she shows the ring · 2.7 s happy idles, Done lit

#include "engine/base/Log.h"
#include "levels/view5/View5.h"
#include "platform/GameGlobals.h"

namespace game {

using namespace eng;

namespace {
constexpr const char* kRingSlot = "ring-used";
// The girl's item slots by category, each with an attachment of the slot's own name; "dressD",
// the default dress, keeps its set-up attachment and a chosen dress is drawn over it.
constexpr const char* kItemSlots[4] = {"dress%d", "earing%d", "necklace%d", "shoe%d"};
constexpr int kItemsPerCategory = 8;
}  // namespace

void View5::buildCharacters() {
  Boy = addCharacter("boy_stand.json", "boy_stand.atlas", 575, 1, 0.8f);
  Girl = addCharacter("girl_stand.json", "girl_stand.atlas", 435, 1, 1);
  dressTheGirl();
}

SkeletonNode* View5::addCharacter(const char* json, const char* atlas, float x, float y, float scale) {
  auto skeleton = SkeletonNode::create(context_.engine, json, atlas, 1);
  setDesignScale(*skeleton, scale);
  skeleton->setPosition(designAt(x, y));
  SkeletonNode* who = addChild(std::move(skeleton));
  who->setAnimation(0, "Idle_EB", true);
  who->setAttachment(kRingSlot, "");
  return who;
}

// Every item slot cleared, then the four level-3 choices that are not 0, in their order.
void View5::dressTheGirl() {
  for (int n = 1; n <= kItemsPerCategory; ++n)
    for (const char* slot : kItemSlots) Girl->setAttachment(formatString(slot, n), "");
  const int chosen[4] = {SEL_DRESS, SEL_EARRING, SEL_NACK, SEL_SHOES};
  for (int c = 0; c < 4; ++c) {
    if (chosen[c] == 0) continue;
    const std::string item = formatString(kItemSlots[c], chosen[c]);
    Girl->setAttachment(item, item);
  }
}

// Every change of animation starts from the set-up pose, which takes the girl's outfit off,
// so she is dressed again after it; the caller sets the ring slots last.
void View5::switchAnimation(SkeletonNode* who, const char* animation, bool loop) {
  who->clearTrack(0);
  who->setToSetupPose();
  who->setAnimation(0, animation, loop);
  if (who == Girl) dressTheGirl();
}

void View5::showRingOn(SkeletonNode* who) {
  for (SkeletonNode* each : {Boy, Girl}) each->setAttachment(kRingSlot, each == who ? kRingSlot : "");
}

// --- the proposal -----------------------------------------------------------------------

// The popup has closed: the main buttons answer again while the animation runs.
void View5::Ring_Anim_Action(Node*) {
  Ring_Busy = false;
  switchAnimation(Boy, "ring_1", false);
  switchAnimation(Girl, "ring_1", false);
  showRingOn(Boy);
  after("Ring_Anim_Action1", &View5::Ring_Anim_Action1, 0.2f);
}

// The ring changes hands; the animations go on.
void View5::Ring_Anim_Action1(float) {
  showRingOn(Girl);
  after("Ring_Anim_Action2", &View5::Ring_Anim_Action2, 0.5f);
}

void View5::Ring_Anim_Action2(float) {
  switchAnimation(Boy, "Laugh", true);
  switchAnimation(Girl, "Ring_Idle", true);
  showRingOn(Girl);
  addEffect("confetti.plist", 512, 1000, 10);  // above the top edge, falling over the room
  after("Ring_Anim_Action3", &View5::Ring_Anim_Action3, 2);
}

void View5::Ring_Anim_Action3(float) {
  switchAnimation(Boy, "Happy_EB", true);
  switchAnimation(Girl, "Idle_EB", true);
  showRingOn(Girl);
  lightGoOnButton();
}

}  // namespace game
