#include "levels/view5/View5.h"

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "platform/GameGlobals.h"
#include "platform/TouchLog.h"

namespace game {

using namespace eng;

namespace {
const LevelFrameSettings kFrame{
    .number = 5, .panelZ = 0, .moreZ = 16, .doneButton = true, .goOnRoute = 1, .hasCamera = true};

constexpr Vec2 kGhost{564, 568};
constexpr Vec2 kLights{592, 672};
constexpr Vec2 kCakeTop{828, 459};  // where the topping, the cream and the candles sit
}  // namespace

View5::View5(GameContext& context) : LevelLayer(context, kFrame), photo(*this, context) {}

std::unique_ptr<View5> View5::create(GameContext& context) {
  auto layer = std::make_unique<View5>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

// Equal z draws in the order of adding, so the order below is the room's depth: decorations
// on the walls behind the furniture, the cake on the table, the couple in front, then the
// panel, the buttons and the popups.
bool View5::init() {
  Log_Index = 1;
  Ring_Busy = false;
  Piece_Lock = true;
  beginBuild();
  addBackground();
  buildRoom();
  buildCake();
  Use_Obj_4 = addHiddenDesignSprite("V5_Use_Obj_4.png", 753, 455);  // flowers in front of the cake
  buildCharacters();
  buildSidePanel();
  buildTurnButtons();
  photo.addPhotoNodes();
  recordLevelCompleted();  // entering the last level completes the game
  setSettingPanel();       // the frame also builds the camera here
  photo.startCameraWobble();
  Ring_BG = addHiddenDesignSprite("transparent_bg.png", 512, 384);
  Set_Ring_Popup();
  buildHand();
  setUpPhoto();
  endBuild();
  return true;
}

void View5::buildRoom() {
  Ghost = addDesignSprite("V5_Ghost.png", kGhost.x, kGhost.y);
  Ghost->runAction(repeatForever(sequence(jumpTo(2, designAt(kGhost.x, kGhost.y), 10, 2), delayTime(0.5))));
  Light_1 = addHiddenDesignSprite("V5_Light_1.png", kLights.x, kLights.y);
  Light_2 = addHiddenDesignSprite("V5_Light_2.png", kLights.x, kLights.y);
  Light_2->runAction(repeatForever(blink(1, 2)));  // blinks from the start, seen once it is placed
  Use_Obj_1 = addHiddenDesignSprite("V5_Use_Obj_1.png", 589, 725);
  Use_Obj_3 = addHiddenDesignSprite("V5_Use_Obj_3.png", 458, 115);
  Use_Obj_5_1 = addHiddenDesignSprite("V5_Use_Obj_5_1.png", 149, 529);
  Use_Obj_5_2 = addHiddenDesignSprite("V5_Use_Obj_5_2.png", 947, 515);
  Sofa = addDesignSprite("V5_Sofa.png", 370, 377);
  Table = addDesignSprite("V5_Table.png", 860, 334);
}

// The cake as level 4 left it (its choices start at 1, so a player who skipped level 4 sees
// the first of each), at half size; candles over cream over topping.
void View5::buildCake() {
  const auto half = [this](const std::string& picture, float x, float y) {
    Sprite* part = addDesignSprite(picture, x, y);
    setDesignScale(*part, 0.5f);
    return part;
  };
  Cake_Plate = half("V4_CK_Plate.png", 828, 381);
  Cake = half("V4_Plate_Cacke.png", 828, 410);
  Cake_Topping = half(formatString("V4_Use_Flv_%d.png", SEL_Toping), kCakeTop.x, kCakeTop.y);
  Cake_Cream = half(formatString("V4_Use_Cream_%d.png", SEL_Crem), kCakeTop.x, kCakeTop.y);
  Cake_Candle = half(formatString("V4_Use_Candal_%d.png", SEL_Candl), kCakeTop.x, kCakeTop.y);
}

// Every button, panel and popup stays out of the photo; the list rests while a photo is shown.
void View5::setUpPhoto() {
  photo.hideDuringCapture({Camera_Btn, Replay_Btn, Level_Btn, Sound_Btn, Done_Btn, Setting_Btn, More_Btn, Side_Panel,
                           Obj_Scroll, Decor_Btn, Ring_Btn, Ring_Popup});
  photo.disableDuringPhoto({Obj_Scroll});
}

// Hidden by scale 0 until it is shown at the design scale.
Sprite* View5::addHiddenDesignSprite(const char* picture, float x, float y, int z) {
  Sprite* sprite = addDesignSprite(picture, x, y, z);
  sprite->setScale(0);
  return sprite;
}

std::unique_ptr<Action> View5::callBack(void (View5::*method)(Node*)) {
  return callFunc([this, method](Node* node) { (this->*method)(node); });
}

void View5::after(const char* key, void (View5::*method)(float), float seconds) {
  scheduleOnce(key, [this, method](float dt) { (this->*method)(dt); }, seconds);
}

// --- touches ----------------------------------------------------------------------------

// The main block answers only while no photo is under way and the ring popup is closed; the
// photo's buttons answer whenever there is a photo, the ring parts whenever their lock allows.
void View5::levelTouchBegan(const Touch& touch, bool mainOpen) {
  if (mainOpen) {
    const Vec2 p = convertToNodeSpace(touch.location);
    const auto hit = [p](const Sprite* button) { return button->getBoundingBox().containsPoint(p); };
    if (hit(Decor_Btn) && !Decor_Lock) openDecorPanel();
    else if (hit(Ring_Btn) && !Decor_Lock) openRingPopup();
    photo.cameraTouched(p);
  }
  photo.photoTouched(touch.location);
  if (!Piece_Lock) pickPiece(Ring_Popup->convertToNodeSpace(touch.location));
}

void View5::onTouchMoved(const Touch& touch) {
  if (Piece_Drag >= 1 && Piece_Drag <= 3) dragPiece(Ring_Popup->convertToNodeSpace(touch.location));
}

void View5::onTouchEnded(const Touch& touch) {
  logTouchEnd(*this, touch, "Side_Obj", Log_Index);
  if (Piece_Drag >= 1 && Piece_Drag <= 3) releasePiece();
}

}  // namespace game
