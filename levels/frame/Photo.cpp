#include "levels/frame/Photo.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Log.h"
#include "engine/render/Png.h"
#include "engine/scene/RenderTexture.h"
#include "levels/frame/LevelLayer.h"
#include "levels/frame/PhotoNumbers.h"
#include "platform/ButtonFeedback.h"
#include "platform/GameGlobals.h"
#include "platform/HostBridge.h"
#include "platform/Sound.h"

namespace game {

using namespace eng;

namespace {
constexpr Vec2 kCentre{512, 384};      // design point of the backdrop, frame, flash and photo
constexpr float kOffRightX = 1500;     // design x where a closed photo waits
constexpr float kShownScale = 0.7f;    // raw: the picture already has the window's size
constexpr float kCloseScale = 1.8f;    // raw, inside the photo
constexpr int kBackdropZ = 90, kPhotoZ = 100, kFrameZ = 101, kFlashZ = 150;
constexpr double kCameraWobbleRest = 2.0;  // the camera rests longer than the more-games buttons
constexpr float kDepartSeconds = 0.5f;     // a closed photo's slide off the right edge
constexpr const char* kDepartingKey = "photoDeparting";  // the timer that runs while it slides
}  // namespace

LevelPhoto::LevelPhoto(LevelLayer& level, GameContext& context) : level_(level), context_(context) {}

std::string LevelPhoto::fileName(int n) { return photoFileName(n); }

bool LevelPhoto::underWay() const { return level_.Camera_Btn && level_.Camera_Btn->getOpacity() != 255; }
bool LevelPhoto::departing() const { return level_.isScheduled(kDepartingKey); }

// --- building ---------------------------------------------------------------------------

Sprite* LevelPhoto::addCentred(const char* picture, int z) {
  auto sprite = Sprite::create(context_.engine.textures(), picture);
  sprite->setScale(level_.SCALE_RATIO_X, level_.SCALE_RATIO_Y);
  sprite->setPosition(kCentre.x * level_.SCALE_RATIO_X, kCentre.y * level_.SCALE_RATIO_Y);
  return level_.addChild(std::move(sprite), z);
}

void LevelPhoto::addPhotoNodes() {
  Popup_BG = addCentred("transparent_bg.png", kBackdropZ);
  Popup_BG->setScale(0);
  Photo_Frame = addCentred("frame.png", kFrameZ);
  Photo_Frame->setVisible(false);
  Flash = addCentred("flash.png", kFlashZ);
  Flash->setOpacity(0);
}

void LevelPhoto::startCameraWobble() {
  if (level_.Camera_Btn) level_.Camera_Btn->runAction(wobble(level_.SCALE_RATIO_X, level_.SCALE_RATIO_Y, kCameraWobbleRest));
}

void LevelPhoto::hideDuringCapture(std::vector<Node*> nodes) { hidden_ = std::move(nodes); }
void LevelPhoto::disableDuringPhoto(std::vector<ScrollView*> lists) { lists_ = std::move(lists); }

void LevelPhoto::showBackdrop() { Popup_BG->setScale(level_.SCALE_RATIO_X, level_.SCALE_RATIO_Y); }

void LevelPhoto::setListsEnabled(bool on) {
  for (ScrollView* list : lists_)
    if (list) list->setTouchEnabled(on);
}

// --- taking a photo ---------------------------------------------------------------------

bool LevelPhoto::cameraTouched(Vec2 p) {
  Sprite* camera = level_.Camera_Btn;
  if (!camera || departing() || !camera->getBoundingBox().containsPoint(p)) return false;
  playSound(context_.engine.audio(), "x_info.mp3");
  showBackdrop();
  setListsEnabled(false);
  const float rx = level_.SCALE_RATIO_X, ry = level_.SCALE_RATIO_Y;
  camera->runAction(sequence(scaleTo(0.2, 0.9f * rx, 0.9f * ry), scaleTo(0.2, rx, ry)));
  camera->setOpacity(254);  // from now on the level's main block is skipped
  // On the next frame, once this tap's own changes are in place.
  level_.scheduleOnce("createScreenshot", [this](float dt) { createScreenshot(dt); }, 0);
  return true;
}

void LevelPhoto::createScreenshot(float) {
  const Size window = context_.engine.director().getVisibleSize();
  RenderTexture picture(int(window.width), int(window.height));
  picture.setPosition(window.width / 2, window.height / 2);

  // The interface out of the picture, the frame into it.
  std::vector<Node*> out = hidden_;
  out.push_back(Popup_BG);
  out.push_back(Flash);
  out.push_back(Photo);  // the last photo, with its buttons
  std::vector<std::pair<Node*, bool>> restore;
  for (Node* node : out) {
    if (!node) continue;
    restore.emplace_back(node, node->isVisible());
    node->setVisible(false);
  }
  Photo_Frame->setVisible(true);

  // Never over a photo saved before, in this run or an earlier one.
  SNAP = nextPhotoNumber(context_.engine.writablePath(), SNAP);
  const std::string name = fileName(SNAP);
  picture.drawNode(level_);
  const bool saved = picture.saveToFile(context_.engine.writablePath() + name);

  Photo_Frame->setVisible(false);
  for (auto& [node, visible] : restore) node->setVisible(visible);
  if (!saved) {  // the save has logged why; the game goes on without the photo
    giveLevelBack();
    return;
  }

  Flash->setOpacity(250);
  Flash->runAction(sequence(fadeTo(0.3, 0)));
  level_.scheduleOnce("setFrame", [this](float dt) { setFrame(dt); }, 0.5f);
}

std::shared_ptr<Texture> LevelPhoto::loadSaved(const std::string& path) const {
  std::string error;
  Image image;
  std::error_code fileError;
  if (!std::filesystem::is_regular_file(path, fileError)) {
    error = "not a readable file";
  } else {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    image = decodePng(bytes, &error);
  }
  if (image.empty()) {
    log("PHOTO: cannot show %s: %s", path.c_str(), error.c_str());
    return nullptr;
  }
  return std::make_shared<Texture>(Texture{path, std::move(image)});
}

void LevelPhoto::setFrame(float) {
  const std::string path = context_.engine.writablePath() + fileName(SNAP);
  std::shared_ptr<Texture> saved = loadSaved(path);
  if (!saved) {  // logged; no popup to be stuck behind
    giveLevelBack();
    return;
  }
  playSound(context_.engine.audio(), "camera.mp3");
  showBackdrop();
  const Vec2 centre{kCentre.x * level_.SCALE_RATIO_X, kCentre.y * level_.SCALE_RATIO_Y};
  if (!Photo) {
    Photo = level_.addChild(Sprite::create(std::move(saved)), kPhotoZ);
    Photo->setPosition(centre);
    const Size size = Photo->getContentSize();
    Close_Btn = Photo->addChild(Sprite::create(context_.engine.textures(), "close_btn.png"), 1);
    Close_Btn->setPosition(size.width - 40, size.height - 40);
    Share_Btn = Photo->addChild(Sprite::create(context_.engine.textures(), "share.png"), 1);
    Share_Btn->setPosition(size.width / 2, 30);
  } else {
    Photo->setTexture(std::move(saved));
    Photo->setPosition(centre);
  }
  Photo->stopAllActions();
  Photo->runAction(sequence(easeBackOut(scaleTo(0.3, kShownScale))));
  Close_Btn->setScale(kCloseScale);
  Share_Btn->stopAllActions();  // one pulse, however many photos
  Share_Btn->runAction(repeatForever(sequence(scaleTo(0.5, 1.7f), scaleTo(0.5, 1.8f), delayTime(1))));
}

void LevelPhoto::giveLevelBack() {
  setListsEnabled(true);
  Popup_BG->setScale(0);
  level_.Camera_Btn->setOpacity(255);  // the level answers again
}

// --- the photo's buttons ----------------------------------------------------------------

void LevelPhoto::photoTouched(Vec2 world) {
  if (!Photo) return;
  const Vec2 p = Photo->convertToNodeSpace(world);
  if (Share_Btn->getBoundingBox().containsPoint(p)) share();
  if (Close_Btn->getBoundingBox().containsPoint(p)) close();
}

// The game neither waits for the host nor hears back from it.
void LevelPhoto::share() {
  playSound(context_.engine.audio(), "x_info.mp3");
  const float m = (level_.SCALE_RATIO_X + level_.SCALE_RATIO_Y) / 2;
  Share_Btn->runAction(sequence(scaleTo(0.1, 0.9f * m), scaleTo(0.1, 0.8f * m)));
  context_.host.share(kGameTitle, kStorePageLink, "", "", "");
}

// The level answers at once; the camera only once the photo is off the screen, so that a new
// photo cannot catch the old one on its way out.
void LevelPhoto::close() {
  playSound(context_.engine.audio(), "x_info.mp3");
  Share_Btn->stopAllActions();  // the pulse would undo the shrink
  Share_Btn->runAction(sequence(scaleTo(0, 0), scaleTo(0.1, 0)));
  giveLevelBack();
  Photo->runAction(easeBackOut(moveTo(kDepartSeconds, {kOffRightX * level_.SCALE_RATIO_X, Photo->getPosition().y})));
  level_.scheduleOnce(kDepartingKey, [](float) {}, kDepartSeconds);
}

}  // namespace game
