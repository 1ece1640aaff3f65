/*
 * Draws small node trees into tiny pictures and compares them pixel by pixel, so that visibility,
 * opacity, order, mirroring, text, progress bars and off-screen canvases can be checked exactly.
 * Scenes have y pointing up while the expected pictures are listed from the top row down; drawn()
 * makes the conversion. Tests of bad assets also capture the log, because a failure has to be
 * reported once and then show nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/FontCache.h"
#include "engine/render/Png.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/RenderContext.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;
using engtest::imageOf;
using engtest::kBlue;
using engtest::kGreen;
using engtest::kRed;
using engtest::samePixels;
using engtest::solidTexture;

namespace {

// A pixel with every channel zero, alpha included, which is what an untouched target holds.
constexpr Pixel kNone = 0;

// Draws `root` (a scene-sized node at the origin) into a transparent w × h picture.
Image drawn(const Node& root, int w, int h) {
  Image target(w, h);
  RenderContext context{target, {}};
  // Maps scene y to picture rows: with h = 2, a node at the bottom of the scene lands in the last
  // row.
  root.visit(context, flipY(float(h)));
  return target;
}

// The position is the sprite's centre, so a 1 × 1 sprite needs half coordinates to cover one whole
// pixel: x = 1.5 covers column 1.
std::unique_ptr<Sprite> spriteAt(int w, int h, Pixel colour, Vec2 position) {
  auto s = Sprite::create(solidTexture(w, h, colour));
  s->setPosition(position);
  return s;
}

TEST(SceneDraw, AHiddenParentHidesItsChildren) {
  auto root = Node::create();
  Sprite* parent = root->addChild(spriteAt(2, 2, kRed, {1, 1}));
  // Placed from the parent's lower-left corner, so it covers the lower right pixel.
  Sprite* child = parent->addChild(spriteAt(1, 1, kBlue, {1.5f, 0.5f}));
  const Image both = imageOf({{kRed, kRed}, {kRed, kBlue}});
  EXPECT_TRUE(samePixels(drawn(*root, 2, 2), both));
  child->setVisible(false);
  EXPECT_TRUE(samePixels(drawn(*root, 2, 2), Image(2, 2, kRed)));
  child->setVisible(true);
  parent->setVisible(false);
  EXPECT_TRUE(samePixels(drawn(*root, 2, 2), Image(2, 2, kNone)));
}

TEST(SceneDraw, OpacityIsNotPassedToChildren) {
  auto root = Node::create();
  Sprite* parent = root->addChild(spriteAt(2, 1, kRed, {1, 0.5f}));
  parent->addChild(spriteAt(1, 1, kBlue, {0.5f, 0.5f}));
  parent->setOpacity(0);
  // The invisible parent leaves the right pixel empty, while the child over its left half is drawn
  // at full strength.
  EXPECT_TRUE(samePixels(drawn(*root, 2, 1), imageOf({{kBlue, kNone}})));
}

TEST(SceneDraw, NegativeZChildrenDrawBeforeTheirParent) {
  struct Case {
    int z;
    Pixel expected;
  };
  // Parent and child cover the same single pixel, so its colour tells which was drawn last.
  for (const Case& c : {Case{-1, kRed}, Case{0, kBlue}, Case{1, kBlue}}) {
    auto root = Node::create();
    Sprite* parent = root->addChild(spriteAt(1, 1, kRed, {0.5f, 0.5f}));
    parent->addChild(spriteAt(1, 1, kBlue, {0.5f, 0.5f}), c.z);
    EXPECT_TRUE(samePixels(drawn(*root, 1, 1), Image(1, 1, c.expected))) << "z " << c.z;
  }
}

TEST(SceneDraw, EqualZDrawsInArrivalOrderUntilReordered) {
  auto root = Node::create();
  Sprite* first = root->addChild(spriteAt(1, 1, kRed, {0.5f, 0.5f}));
  root->addChild(spriteAt(1, 1, kBlue, {0.5f, 0.5f}));
  EXPECT_TRUE(samePixels(drawn(*root, 1, 1), Image(1, 1, kBlue)));
  // The z is unchanged, but the reorder counts as a new arrival, which puts the red sprite on top.
  root->reorderChild(first, 0);
  EXPECT_TRUE(samePixels(drawn(*root, 1, 1), Image(1, 1, kRed)));
}

TEST(SceneDraw, FlippedXMirrorsThePictureOnly) {
  auto picture = std::make_shared<Texture>(Texture{"two", imageOf({{kRed, kBlue}})});
  auto root = Node::create();
  Sprite* sprite = root->addChild(Sprite::create(picture));
  sprite->setPosition(1, 0.5f);
  sprite->addChild(spriteAt(1, 1, kGreen, {0.5f, 0.5f}), -1);  // under the picture, on its left
  sprite->setFlippedX(true);
  // The picture swaps its two colours in place. The child stays hidden beneath the left pixel, so
  // no green appears.
  EXPECT_TRUE(samePixels(drawn(*root, 3, 1), imageOf({{kBlue, kRed, kNone}})));
  EXPECT_EQ(sprite->getBoundingBox(), Rect(0, 0, 2, 1));
  // x = 2.5 is just right of the 2-wide picture. In a mirrored space it would fall at -0.5,
  // outside the target.
  sprite->getChildren()[0]->setPositionX(2.5f);  // the child's space is not mirrored either
  EXPECT_TRUE(samePixels(drawn(*root, 3, 1), imageOf({{kBlue, kRed, kGreen}})));
}

TEST(SceneDraw, AMissingOrBrokenPictureIsLoggedOnceAndShowsNothing) {
  engtest::TempDir dir;
  engtest::writeFile(dir.file("broken.png"), "not a picture");
  AssetPaths assets(dir.path());
  TextureCache cache(assets);
  // Has to be in place before the first sprite asks for a picture, or the messages would be
  // missed.
  engtest::CapturedTrace trace;
  auto root = Node::create();
  // The second round asks for the same names again: four sprites, but only two log lines are
  // allowed.
  for (int i = 0; i < 2; ++i) {
    for (const char* name : {"missing.png", "broken.png"}) {
      Sprite* s = root->addChild(Sprite::create(cache, name));
      s->setPosition(1, 1);
      EXPECT_EQ(s->getContentSize(), Size());
      EXPECT_EQ(s->getTexture(), nullptr);
    }
  }
  EXPECT_TRUE(samePixels(drawn(*root, 2, 2), Image(2, 2, kNone)));
  ASSERT_EQ(trace.logs().size(), 2u);
  EXPECT_EQ(trace.logs()[0], "ASSET: missing file: missing.png");
  EXPECT_NE(trace.logs()[1].find("broken.png"), std::string::npos);
}

TEST(SceneDraw, APictureIsDecodedWhenFirstDrawnAndABadStreamIsLoggedThen) {
  engtest::TempDir dir;
  const Image picture = imageOf({{kRed, kBlue}, {kGreen, kNone}});
  const std::vector<uint8_t> good = encodePng(picture);
  engtest::writeFile(dir.file("good.png"), std::string(good.begin(), good.end()));
  // Whole chunks with right checksums around a deflate stream that is not one.
  std::vector<uint8_t> bad(good.begin(), good.begin() + 33);  // signature and IHDR
  engtest::appendPngChunk(bad, "IDAT", {0x78, 0x01, 0xff, 0xff, 0xff, 0xff});
  engtest::appendPngChunk(bad, "IEND", {});
  engtest::writeFile(dir.file("bad.png"), std::string(bad.begin(), bad.end()));
  AssetPaths assets(dir.path());
  TextureCache cache(assets);
  engtest::CapturedTrace trace;

  auto shown = cache.get("good.png");
  auto broken = cache.get("bad.png");
  // An assertion, since both pointers are dereferenced below.
  ASSERT_TRUE(shown && broken);
  EXPECT_EQ(shown->size(), Size(2, 2));
  EXPECT_EQ(broken->size(), Size(2, 2));
  // The sizes are known but the pixel data has not been decoded, so the bad stream has caused no
  // message yet.
  EXPECT_TRUE(trace.logs().empty());
  EXPECT_TRUE(samePixels(shown->image(), picture));
  auto root = Node::create();
  Sprite* s = root->addChild(Sprite::create(broken));
  s->setPosition(1, 1);
  EXPECT_TRUE(samePixels(drawn(*root, 2, 2), Image(2, 2, kNone)));
  // Drawn twice to show that the failed decode is not reported again.
  EXPECT_TRUE(samePixels(drawn(*root, 2, 2), Image(2, 2, kNone)));
  ASSERT_EQ(trace.logs().size(), 1u);
  // rfind from position 0 can only match at the start, so this tests a prefix.
  EXPECT_EQ(trace.logs()[0].rfind("TEXTURE: cannot decode picture (", 0), 0u) << trace.logs()[0];
  EXPECT_NE(trace.logs()[0].find("bad.png"), std::string::npos) << trace.logs()[0];
}

TEST(SceneDraw, LabelsTakeTheSizeOfTheirTextAndShowNothingWithoutAFont) {
  const std::filesystem::path font(TARNWICK_TEST_FONT);
  // The font's folder serves as the asset root, and the label then asks for the bare file name.
  AssetPaths assets(font.parent_path().string());
  FontCache fonts(assets);
  engtest::CapturedTrace trace;

  auto label = Label::create(fonts, font.filename().string(), 20, "Tarnwick");
  const Size one = label->getContentSize();
  // Loose bounds, since the exact size depends on the font.
  EXPECT_GT(one.width, 40);
  EXPECT_GT(one.height, 15);
  label->setString("Tarnwick\nTarnwick");
  // The width is that of the widest line, and two equal lines are no wider than one.
  EXPECT_EQ(label->getContentSize().width, one.width);
  EXPECT_GT(label->getContentSize().height, 1.5f * one.height);
  label->setString("");
  EXPECT_EQ(label->getContentSize(), Size());

  auto none = Label::create(fonts, "missing.ttf", 20, "Tarnwick");
  // Asks for the same missing font again; the single log line below covers both labels.
  auto again = Label::create(fonts, "missing.ttf", 20, "Tarnwick");
  EXPECT_EQ(none->getContentSize(), Size());
  EXPECT_EQ(trace.logs(), std::vector<std::string>{"ASSET: missing file: missing.ttf"});
  auto root = Node::create();
  Label* shown = root->addChild(std::move(none));
  shown->setPosition(1, 1);
  EXPECT_TRUE(samePixels(drawn(*root, 2, 2), Image(2, 2, kNone)));
}

TEST(ProgressBar, VisibleFractionFollowsMidpointAndRate) {
  struct Case {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    Rect expected;  // fractions of the picture, y up
  };
  // Along each axis the visible length is 1 - rate × (1 - percentage), so rate 0 keeps that axis
  // whole. It is centred on the midpoint and then pushed back inside the picture: 60% around 0.9
  // would span 0.6 to 1.2, and becomes 0.4 to 1.
  const Case cases[] = {
      {"from the left", {0, 0}, {1, 0}, 50, {0, 0, 0.5f, 1}},
      {"from the right", {1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},
      {"from the bottom", {0, 0}, {0, 1}, 30, {0, 0, 1, 0.3f}},
      {"from the top", {0, 1}, {0, 1}, 30, {0, 0.7f, 1, 0.3f}},
      {"from the centre both ways", {0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
      {"from the centre sideways", {0.5f, 0.5f}, {1, 0}, 40, {0.3f, 0, 0.4f, 1}},
      {"off-centre, slid inside", {0.9f, 0}, {1, 0}, 60, {0.4f, 0, 0.6f, 1}},
      {"empty", {0, 0}, {1, 0}, 0, {0, 0, 0, 1}},
      {"full", {0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
      {"over full is full", {0, 0}, {1, 0}, 150, {0, 0, 1, 1}},
      {"below empty is empty", {0, 0}, {1, 0}, -20, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    ProgressBar bar(Sprite::create(solidTexture(10, 4, kRed)));
    bar.setMidpoint(c.midpoint);
    bar.setBarChangeRate(c.rate);
    bar.setPercentage(c.percentage);
    EXPECT_TRUE(engtest::nearRect(bar.visibleFraction(), c.expected, 1e-5f)) << c.name;
  }
}

TEST(ProgressBar, DrawsTheUncoveredPartOfItsPicture) {
  auto root = Node::create();
  ProgressBar* bar = root->addChild(ProgressBar::create(Sprite::create(solidTexture(4, 2, kRed))));
  EXPECT_EQ(bar->getContentSize(), Size(4, 2));
  bar->setPosition(2, 1);
  bar->setMidpoint({0, 1});
  bar->setBarChangeRate({1, 1});
  bar->setPercentage(50);  // the top-left quarter
  // Half of each axis leaves 2 × 1 pixels, held in the top-left corner by the midpoint (0, 1).
  EXPECT_TRUE(samePixels(drawn(*root, 4, 2), imageOf({{kRed, kRed, kNone, kNone}, {kNone, kNone, kNone, kNone}})));
  bar->setPercentage(0);
  EXPECT_TRUE(samePixels(drawn(*root, 4, 2), Image(4, 2, kNone)));
}

class RenderTextureTest : public ::testing::Test {
 protected:
  // A 4 × 4 picture with a red square in its lower-left quarter.
  RenderTextureTest() {
    auto stamp = spriteAt(2, 2, kRed, {1, 1});
    // The drawing leaves its pixels in the canvas, so the stamp can be destroyed at the end of
    // this constructor.
    canvas.drawNode(*stamp);
  }
  RenderTexture canvas{4, 4};
  const Image redLowerLeft = imageOf({{kNone, kNone, kNone, kNone},
                                      {kNone, kNone, kNone, kNone},
                                      {kRed, kRed, kNone, kNone},
                                      {kRed, kRed, kNone, kNone}});
};

TEST_F(RenderTextureTest, NodesAreDrawnAtTheirPlaceFromTheLowerLeftCorner) {
  EXPECT_EQ(canvas.getContentSize(), Size(4, 4));
  EXPECT_TRUE(samePixels(canvas.image(), redLowerLeft));
}

TEST_F(RenderTextureTest, ClearAndErase) {
  auto eraser = spriteAt(1, 4, kBlue, {3.5f, 2});
  // The source counts for nothing and the target is multiplied by 1 - alpha. An opaque eraser
  // therefore leaves 0, and its blue never shows.
  eraser->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
  canvas.clear({0, 1, 0, 1});
  canvas.drawNode(*eraser);  // cuts the right column out
  EXPECT_TRUE(samePixels(canvas.image(), imageOf({{kGreen, kGreen, kGreen, kNone},
                                                  {kGreen, kGreen, kGreen, kNone},
                                                  {kGreen, kGreen, kGreen, kNone},
                                                  {kGreen, kGreen, kGreen, kNone}})));
  canvas.clear({1, 0, 0, 0.5f});
  // Colours are stored multiplied by alpha: red 1 at alpha 0.5 is 127.5 in both channels, hence
  // 128 with a tolerance of 1.
  EXPECT_TRUE(samePixels(canvas.image(), Image(4, 4, packPixel(128, 0, 0, 128)), 1));
}

TEST_F(RenderTextureTest, IsShownTheRightWayUp) {
  auto root = Node::create();
  auto shown = std::make_unique<RenderTexture>(4, 4);
  // Copies the pixels, so the fixture's canvas is left as it was.
  shown->image() = canvas.image();
  root->addChild(std::move(shown))->setPosition(2, 2);
  EXPECT_TRUE(samePixels(drawn(*root, 4, 4), redLowerLeft));
}

TEST_F(RenderTextureTest, SavesAsPngWithAlpha) {
  engtest::TempDir dir;
  canvas.image().at(3, 0) = packPixel(0, 64, 0, 128);  // a half-transparent pixel too
  ASSERT_TRUE(canvas.saveToFile(dir.file("photo.png")));
  const std::string bytes = engtest::readFile(dir.file("photo.png"));
  const Image back = decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // PNG keeps colour unmultiplied by alpha, so saving divides and loading multiplies again. Green
  // 64 at alpha 128 becomes about 127.5 in between, and rounding may cost one step.
  EXPECT_TRUE(samePixels(back, canvas.image(), 1));

  engtest::CapturedTrace trace;
  // The folder does not exist, so the save must return false and log one line.
  EXPECT_FALSE(canvas.saveToFile(dir.file("no/such/dir/photo.png")));
  ASSERT_EQ(trace.logs().size(), 1u);
  EXPECT_EQ(trace.logs()[0].rfind("RENDERTEXTURE: cannot save", 0), 0u) << trace.logs()[0];
}

}  // namespace
