#include "levels/view3/View3.h"

#include "engine/actions/BasicActions.h"
#include "engine/base/Log.h"
#include "platform/ButtonFeedback.h"
#include "platform/TouchLog.h"

namespace game {

using namespace eng;

namespace {
const LevelFrameSettings kFrame{.number = 3, .panelZ = 0, .moreZ = 0, .goOnLit = true, .goOnRoute = 5, .hasCamera = true, .recordOnPanelBuilt = true};

constexpr Vec2 kMenuFolded{930, 74};
// Where the category buttons fan out to, above the toggle ([0] unused).
constexpr float kCategoryY[5] = {0, 170, 261, 355, 449};
constexpr float kMenuSeconds = 0.5f;
constexpr float kMenuRest = 0.8f;      // the menu's lock after a toggle
constexpr float kCategoryRest = 1.0f;  // the categories' lock after a choice
constexpr int kToggleZ = 5;            // the toggle draws over the folded categories
}  // namespace

View3::View3(GameContext& context) : LevelLayer(context, kFrame), photo(*this, context) {}

std::unique_ptr<View3> View3::create(GameContext& context) {
  auto layer = std::make_unique<View3>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View3::init() {
  Log_Index = 0;
  beginBuild();
  addBackground();
  buildGirl();
  buildMainButtons();
  setSidePanel();
  foldMainButtons();
  setSettingPanel();  // the frame also builds the camera here, and counts the level as completed
  photo.startCameraWobble();
  photo.addPhotoNodes();
  setUpPhoto();
  endBuild();
  return true;
}

// The default dress of the set-up pose, and nothing from the lists, no ring.
void View3::buildGirl() {
  auto girl = SkeletonNode::create(context_.engine, "girl_stand.json", "girl_stand.atlas", 1);
  setDesignScale(*girl);
  girl->setPosition(designAt(507, 4));
  Girl = addChild(std::move(girl));
  Girl->setAnimation(0, "Idle_EB", true);
  Girl->setAttachment("ring-used", "");
  for (int n = 1; n <= 8; ++n)
    for (const char* slot : {"dress%d", "earing%d", "necklace%d", "shoe%d"}) Girl->setAttachment(formatString(slot, n), "");
}

void View3::buildMainButtons() {
  for (int j = 0; j <= 4; ++j) Main_Btn[j] = addDesignSprite(formatString("V3_Main_Btn_%d.png", j), 0, 0);
  reorderChild(Main_Btn[0], kToggleZ);
}

// The category buttons start folded under the wobbling toggle.
void View3::foldMainButtons() {
  Main_Btn[0]->runAction(wobble(SCALE_RATIO_X, SCALE_RATIO_Y));
  for (Sprite* button : Main_Btn) button->setPosition(designAt(kMenuFolded.x, kMenuFolded.y));
}

// Every button, panel and list stays out of the photo; the lists rest while a photo is shown.
void View3::setUpPhoto() {
  std::vector<Node*> hide{Camera_Btn, Replay_Btn, Level_Btn, Sound_Btn, Next_Btn, Setting_Btn, More_Btn};
  for (int p = 1; p <= 4; ++p) hide.push_back(Side_Panel[p]);
  for (Sprite* button : Main_Btn) hide.push_back(button);
  const std::vector<ScrollView*> lists{Dress_Scroll, Earring_Scroll, Nack_Scroll, Shoes_Scroll};
  hide.insert(hide.end(), lists.begin(), lists.end());
  photo.hideDuringCapture(std::move(hide));
  photo.disableDuringPhoto(lists);
}

// --- touches ----------------------------------------------------------------------------

// `mainOpen` is false while a photo is under way: then only the photo's buttons answer.
void View3::levelTouchBegan(const Touch& touch, bool mainOpen) {
  const Vec2 p = convertToNodeSpace(touch.location);
  const auto hit = [p](const Sprite* s) { return s->getBoundingBox().containsPoint(p); };
  if (mainOpen) {
    if (hit(Main_Btn[0]) && !Main_Lock) toggleMenu();
    // Panel_Lock is set by the first choice, so one touch chooses one category at most.
    for (int i = 1; i <= 4; ++i)
      if (hit(Main_Btn[i]) && !Panel_Lock && Main_Open && !Main_Lock) chooseCategory(i);
    photo.cameraTouched(p);
  }
  photo.photoTouched(touch.location);
}

void View3::onTouchEnded(const Touch& touch) { logTouchEnd(*this, touch, "Main_Btn", Log_Index); }

void View3::toggleMenu() {
  playSound("item-dragged.mp3");
  Main_Btn[0]->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
  Main_Lock = true;
  scheduleOnce("Main_Touch_Enable", [this](float dt) { Main_Touch_Enable(dt); }, kMenuRest);
  Main_Open = !Main_Open;
  for (int i = 1; i <= 4; ++i) {
    const Vec2 to = Main_Open ? designAt(kMenuFolded.x, kCategoryY[i]) : designAt(kMenuFolded.x, kMenuFolded.y);
    Main_Btn[i]->runAction(moveTo(kMenuSeconds, to));
  }
}

void View3::chooseCategory(int i) {
  playSound("button.mp3");
  playSound("1_menu_item_click.mp3");
  Main_Btn[i]->runAction(pressBounce(SCALE_RATIO_X, SCALE_RATIO_Y));
  Panel_Lock = true;
  Panel_No = i;
  outSidePanel();
  scheduleOnce("toolTouchEnabled", [this](float dt) { toolTouchEnabled(dt); }, kCategoryRest);
}

void View3::Main_Touch_Enable(float) { Main_Lock = false; }
void View3::toolTouchEnabled(float) { Panel_Lock = false; }

}  // namespace game
