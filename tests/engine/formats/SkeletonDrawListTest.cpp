#include "engine/formats/SkeletonDrawList.h"

#include <gtest/gtest.h>

#include "tests/engine/formats/FormatsTestSupport.h"
#include "tests/engine/formats/SkeletonFixtures.h"

using namespace eng;
using namespace formats_test;

namespace {

constexpr Pixel kRed = packPixel(255, 0, 0, 255), kGreen = packPixel(0, 255, 0, 255);
constexpr Pixel kBlue = packPixel(0, 0, 255, 255), kWhite = packPixel(255, 255, 255, 255);
constexpr Pixel kClear = packPixel(0, 0, 0, 0);

// One root bone at the origin; "hand" shows the rotated region at its own size, "fist" the
// trimmed region at twice the atlas's scale.
constexpr const char* kFlat = R"({"skeleton": {"spine": "4.1.0"}, "bones": [{"name": "root"}],
  "slots": [{"name": "hand", "bone": "root", "attachment": "hand"},
            {"name": "fist", "bone": "root", "attachment": "fist"}],
  "skins": [{"name": "default", "attachments": {
    "hand": {"hand": {"width": 12, "height": 6}},
    "fist": {"fist": {"path": "hand-fist", "width": 20, "height": 20}}}}]})";

// The chain atlas's page: the rotated "hand" region (6 × 12 at (40, 0)) holds an upright
// picture whose quadrants are red (top-left), green (top-right), blue (bottom-left) and white
// (bottom-right). Turned 90° counter-clockwise for packing, the picture's top edge lies on
// the region's left side and its left edge on the bottom. The trimmed region is white.
std::shared_ptr<const Texture> chainPage() {
  Image page(64, 64, kClear);
  for (int v = 0; v < 12; ++v)
    for (int u = 0; u < 6; ++u) page.at(40 + u, v) = u < 3 ? (v >= 6 ? kRed : kGreen) : (v >= 6 ? kBlue : kWhite);
  for (int y = 30; y < 34; ++y)
    for (int x = 0; x < 6; ++x) page.at(x, y) = kWhite;
  return std::make_shared<const Texture>("chain.png", std::move(page));
}

std::shared_ptr<const SkeletonData> skeleton(const char* json) {
  const auto page = chainPage();
  return SkeletonData::parse(json, TextureAtlas::parse(kAtlas4x, "chain.atlas", [&](const AtlasPage&) { return page; }),
                             1, "flat.json");
}

// Draws the pose into a side × side target with the skeleton's origin at its centre.
Image render(const SkeletonPose& pose, int side) {
  Image target(side, side, kClear);
  const Affine skeletonToTarget{1, 0, 0, -1, side / 2.0f, side / 2.0f};
  for (const SkeletonDrawItem& item : buildDrawList(pose)) drawImage(target, toImageDraw(item, skeletonToTarget));
  return target;
}

}  // namespace

TEST(SkeletonDrawList, RotatedRegionDrawsUpright) {
  SkeletonPose pose(skeleton(kFlat));
  pose.setAttachment("fist", "");
  const Image target = render(pose, 20);  // the 12 × 6 quad covers x 4–16, y 7–13
  EXPECT_EQ(target.at(6, 8), kRed);
  EXPECT_EQ(target.at(14, 8), kGreen);
  EXPECT_EQ(target.at(6, 12), kBlue);
  EXPECT_EQ(target.at(14, 12), kWhite);
  EXPECT_EQ(target.at(2, 10), kClear);
  EXPECT_EQ(target.at(10, 5), kClear);
}

TEST(SkeletonDrawList, TrimmedRegionCoversOnlyItsPackedPart) {
  SkeletonPose pose(skeleton(kFlat));
  pose.setAttachment("hand", "");
  // The 20 × 20 quad spans −10…10; the 6 × 4 packed pixels of the 10 × 10 original sit 1 from
  // its left and 2 from its bottom, so at twice the size they cover x −8…4 and y −6…2, that
  // is target x 7–19 and y 13–21.
  const Image target = render(pose, 30);
  for (auto [x, y] : {std::pair{8, 14}, {18, 20}, {12, 17}}) EXPECT_EQ(target.at(x, y), kWhite) << x << "," << y;
  for (auto [x, y] : {std::pair{6, 17}, {19, 17}, {12, 12}, {12, 21}, {5, 5}}) EXPECT_EQ(target.at(x, y), kClear) << x << "," << y;
}

TEST(SkeletonDrawList, ItemsFollowDrawOrderWithColourBlendAndSource) {
  SkeletonPose pose(skeleton(kChain38));
  const auto items = buildDrawList(pose);
  ASSERT_EQ(items.size(), 2u);  // the rose slot shows nothing in the set-up pose
  EXPECT_EQ(items[0].slot, 0);
  EXPECT_EQ(items[0].blend, BlendFunc::normal());
  EXPECT_FALSE(items[0].rotated);
  EXPECT_EQ(items[1].slot, 1);
  EXPECT_EQ(items[1].color, (Color4{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(items[1].blend, (BlendFunc{BlendFactor::One, BlendFactor::One}));
  EXPECT_TRUE(items[1].rotated);
  EXPECT_EQ(std::make_tuple(items[1].source.x, items[1].source.y, items[1].source.w, items[1].source.h),
            std::make_tuple(40.f, 0.f, 6.f, 12.f));
  EXPECT_EQ(items[0].page, items[1].page);

  const Affine toTarget = Affine::translation(3, 4);
  const ImageDraw draw = toImageDraw(items[1], toTarget, 0.5f);
  EXPECT_TRUE(affineNear(draw.toTarget, toTarget * items[1].quad));
  EXPECT_EQ(draw.color.a, 64 / 255.0f);
}

TEST(SkeletonDrawList, BoundsFollowBonesAndAttachmentRotation) {
  SkeletonPose pose(skeleton(kChain38));
  pose.setAttachment("body", "");
  pose.setAttachment("hand", "");
  EXPECT_EQ(skeletonBounds(pose), Rect());
  pose.setAttachment("rose", "rose");  // 8 × 16 turned 90° on a bone turned 90°: upright, at (10, 70)
  const Rect box = skeletonBounds(pose);
  EXPECT_TRUE(pointNear(box.origin, {6, 62}));
  EXPECT_TRUE(pointNear({box.size.width, box.size.height}, {8, 16}));
}

TEST(SkeletonDrawList, MissingPictureDrawsNothingButKeepsBounds) {
  LogCapture log;
  SkeletonPose pose(SkeletonData::parse(kFlat, TextureAtlas::parse(kAtlas4x, "chain.atlas"), 1, "flat.json"));
  EXPECT_TRUE(buildDrawList(pose).empty());
  EXPECT_EQ(skeletonBounds(pose), Rect(-10, -10, 20, 20));
}
