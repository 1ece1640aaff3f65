#include "levels/view2/View2.h"
#include "levels/view2/View2Layout.h"

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"

namespace game {

using namespace eng;
using namespace view2;

namespace {
const LevelFrameSettings kFrame{.number = 2, .panelZ = 5, .moreZ = 5, .goOnRoute = 4};

// Draw order under the layer: the face (0), the mask once painting starts (2), the paint
// layer (3), hair, eyebrow pieces and the settings panel (5), the tray, the hand and the held
// tools (10), the sample points (20). Hit areas and the stamp sit behind everything.
constexpr int kPaintZ = 3, kHairZ = 5, kTrayZ = 10, kSampleZ = 20, kHidden = -100;
}  // namespace

View2::View2(GameContext& context) : LevelLayer(context, kFrame) {}

std::unique_ptr<View2> View2::create(GameContext& context) {
  auto layer = std::make_unique<View2>(context);
  if (!layer->init()) return nullptr;
  return layer;
}

bool View2::init() {
  beginBuild();
  addBackground();
  buildFace();
  buildTray();
  buildSamplePoints();
  buildWaterDrops();
  buildHeldTools();
  buildPaintLayer();
  Tool_Dummy = addDesignSprite("CloseSelected.png", kOffScreen.x, kOffScreen.y, kHidden);
  setDesignScale(*Tool_Dummy, 0.5f);
  setSettingPanel();
  endBuild();
  return true;
}

void View2::buildFace() {
  Char = addDesignSprite("V2_Char.png", kFace.x, kFace.y);
  Char_Eyeball = addDesignSprite("V2_Char_Eyeball.png", kFace.x, kFace.y);
  Char_Liner = addDesignSprite("V2_Char_liner.png", kFace.x, kFace.y);
  Use_Mask = addDesignSprite("V2_Use_Mask.png", kMask.x, kMask.y);
  Use_Mask->setVisible(false);
  for (int i = 1; i <= kBrows; ++i) {
    Sprite* piece = addChild(Sprite::create(), kHairZ);  // made bare, given its picture after
    setDesignScale(*piece);
    piece->setPosition(designAt(kBrowSpots[i].x, kBrowSpots[i].y));
    piece->setTexture(context_.engine.textures(), kBrowPictures[i]);
    Brow_Hair[i] = piece;
  }
  Char_Hair = addDesignSprite("V2_Char_Hair.png", kFace.x, kFace.y, kHairZ);
}

void View2::buildTray() {
  Panel = addDesignSprite("V2_Panel.png", 512, 125, kTrayZ);
  Char_Hand = addDesignSprite("V2_Char_Hand.png", kFace.x, kFace.y, kTrayZ);  // over the tray
  Panel_Mask = addDesignSprite("V2_Panel_Mask.png", 67, 154, kTrayZ);
  Sprite** tray[6] = {nullptr, &Panel_Brush, &Panel_Shower, &Panel_Towel, &Panel_Pluker, &Panel_Stemer};
  for (int k = kBrush; k <= kSteamer; ++k)
    *tray[k] = addDesignSprite(kTools[k].trayPicture, kTools[k].tray.x, kTools[k].tray.y, kTrayZ);
  hop(kBrush);  // the first turn is the brush's
}

void View2::buildSamplePoints() {
  const float scale = (SCALE_RATIO_X + SCALE_RATIO_Y) / 2 * 0.5f;
  for (int i = 1; i <= kSamples; ++i) {
    extrahair[i] = addDesignSprite("CloseSelected.png", kSamplePoints[i].x, kSamplePoints[i].y, kSampleZ);
    extrahair[i]->setScale(scale);
    extrahair[i]->setVisible(false);
  }
}

// Hidden at first; shown ones keep dripping 20 points and fading, then start again.
void View2::buildWaterDrops() {
  for (int i = 1; i <= kDrops; ++i) {
    const Vec2 at = kDropSpots[i].at;
    Sprite* drop = addDesignSprite("waterdrops.png", at.x, at.y, kTrayZ);
    drop->setScale(0.6f * SCALE_RATIO_X, 0.5f * SCALE_RATIO_Y);
    drop->setVisible(false);
    drop->runAction(repeatForever(sequence(spawn(moveTo(1.5, designAt(at.x, at.y - 20)), fadeOut(1.5)),
                                           delayTime(kDropSpots[i].pause),
                                           spawn(moveTo(0, designAt(at.x, at.y)), fadeIn(0)))));
    Water_Drop[i] = drop;
  }
}

void View2::buildHeldTools() {
  const auto held = [this](int k, Vec2 at, Vec2 anchor) {
    Sprite* tool = addDesignSprite(kTools[k].heldPicture, at.x, at.y, kTrayZ);
    tool->setAnchorPoint(anchor);
    return tool;
  };
  const auto particle = [this](Sprite& tool, const char* plist, float x, float y) {
    auto effect = ParticleSystem::create(context_.engine, plist);
    effect->setPosition(x, y);  // unscaled itself: it takes the tool's scale
    effect->setVisible(false);
    return tool.addChild(std::move(effect), -1);
  };
  Use_Brush = held(kBrush, kOffScreen, {0.3f, 0.1f});
  Use_Shower = held(kShower, {10000, 100000}, {0.2f, 0.1f});
  Shower_Particle = particle(*Use_Shower, "showerLittle.plist", 63, 152);
  Use_Towel = held(kTowel, kOffScreen, {0.5f, 0.5f});
  Use_Pluker = held(kTweezers, kOffScreen, {0.1f, 0.1f});
  Use_Stemer = held(kSteamer, {100000, 10000}, {0.5f, 0.1f});
  Steam_Particle = particle(*Use_Stemer, "steam.plist", 72, 89);
}

// The paint layer is the visible size in whole points at scale 1, so that the copy drawn into
// it registers with the layers it covers. The stamp is only ever drawn into it.
void View2::buildPaintLayer() {
  const Size visible = context_.engine.director().getVisibleSize();
  Paint_Layer = addChild(RenderTexture::create(int(visible.width), int(visible.height)), kPaintZ);
  Paint_Layer->setPosition(designAt(512, 384));

  Brush_Stamp = addChild(Sprite::create(context_.engine.textures(), "Main_Brush_1.png"), kHidden);
  Brush_Stamp->setPosition(1000000, 100000);
  Brush_Stamp->setScale(SCALE_RATIO_X + SCALE_RATIO_Y);
  Brush_Stamp->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});  // cuts, never paints
}

}  // namespace game
