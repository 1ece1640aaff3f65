/*
 * Checks how atlas text becomes pages and named regions, and how page pictures are found and
 * loaded. Tests that call parse work on text alone and get pages whose pictures are empty; those
 * that call load write files into a temporary asset root first. Captured logs show that accepted
 * input stays silent and that a refused page name is reported.
 */
#include "engine/formats/TextureAtlas.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/base/AssetPaths.h"
#include "tests/engine/formats/FormatsTestSupport.h"
#include "tests/engine/formats/SkeletonFixtures.h"

using namespace eng;
using namespace formats_test;

namespace {

// name, x, y, width, height, rotated, offsetX, offsetY, originalWidth, originalHeight
using RegionRow = std::tuple<std::string, int, int, int, int, bool, float, float, float, float>;

// Flattens the regions into tuples, in atlas order, so that one comparison covers every listed
// field and the order too.
std::vector<RegionRow> rows(const TextureAtlas& atlas) {
  std::vector<RegionRow> out;
  for (const AtlasRegion& r : atlas.regions())
    out.emplace_back(r.name, r.x, r.y, r.width, r.height, r.rotated, r.offsetX, r.offsetY, r.originalWidth,
                     r.originalHeight);
  return out;
}

class BothAtlasLayouts : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(BothAtlasLayouts, ReadTheSameRegions) {
  LogCapture log;
  const auto atlas = TextureAtlas::parse(GetParam(), "chain.atlas");
  // One list serves both layouts. The 4.x text gives no offsets for untrimmed regions, so these
  // must default to offset 0, 0 and an original size equal to the packed one. "hand" keeps its
  // upright 12 × 6 although it is stored turned.
  const std::vector<RegionRow> expected = {
      {"body", 0, 0, 40, 20, false, 0, 0, 40, 20},
      {"hand", 40, 0, 12, 6, true, 0, 0, 12, 6},
      {"hand-fist", 0, 30, 6, 4, false, 1, 2, 10, 10},
      {"rose", 50, 20, 8, 16, false, 0, 0, 8, 16},
  };
  EXPECT_EQ(rows(*atlas), expected);
  ASSERT_EQ(atlas->pages().size(), 1u);
  EXPECT_EQ(atlas->pages()[0].name, "chain.png");
  EXPECT_EQ(atlas->pages()[0].width, 64);
  EXPECT_EQ(atlas->pages()[0].height, 64);
  EXPECT_TRUE(atlas->pages()[0].texture->image().empty());  // no loader given
  EXPECT_TRUE(log.lines.empty()) << log.joined();
}

INSTANTIATE_TEST_SUITE_P(Atlas, BothAtlasLayouts, ::testing::Values(kAtlas3x, kAtlas4x),
                         [](const auto& info) { return info.index == 0 ? "v3x" : "v4x"; });

TEST(TextureAtlas, RotatedRegionCoversTurnedRectangleOnPage) {
  const auto atlas = TextureAtlas::parse(kAtlas4x, "chain.atlas");
  const PixelRect rect = atlas->findRegion("hand")->pageRect();
  // The sides swap for a rotated region: the upright 12 × 6 picture takes up 6 × 12 pixels of the
  // page.
  EXPECT_EQ(std::make_tuple(rect.x, rect.y, rect.w, rect.h), std::make_tuple(40.f, 0.f, 6.f, 12.f));
  EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(TextureAtlas, SeveralPagesAndUnknownKeys) {
  // Blank lines at the start are skipped, and those before "b.png" end the first page. "split" and
  // "pad" must pass without a log line. Region "y" uses the older xy and size keys, so the second
  // "size: " under "b.png" belongs to the region (2) and not to the page (4).
  const char* text = "\n\na.png\nsize: 8,8\nsplit: 1\nx\nbounds: 0,0,8,8\npad: 1, 2, 3, 4\n\n\nb.png\nsize: 4,4\ny\nxy: 1,1\nsize: 2,2\n";
  LogCapture log;
  const auto atlas = TextureAtlas::parse(text, "two.atlas");
  ASSERT_EQ(atlas->pages().size(), 2u);
  EXPECT_EQ(atlas->findRegion("x")->page, 0);
  EXPECT_EQ(atlas->findRegion("y")->page, 1);
  EXPECT_EQ(atlas->findRegion("y")->width, 2);
  EXPECT_TRUE(log.lines.empty()) << log.joined();
}

TEST(TextureAtlas, LoadsPagesBesideTheAtlasAndUndoesDoublePremultiply) {
  TempAssets assets;
  // A pma page stores colour already multiplied by alpha: full red at alpha 128 is stored as
  // 128. encodePng un-premultiplies its input, so hand it 128 × 128 / 255 to get that file.
  Image page(64, 64, packPixel(0, 0, 0, 0));
  page.at(1, 1) = packPixel(64, 0, 0, 128);
  assets.writePng("chars/chain.png", page);
  assets.write("chars/chain.atlas", kAtlas4x);
  LogCapture log;
  // The atlas names just "chain.png", so the picture is found only if that name is resolved
  // against the atlas's own folder, "chars".
  const auto atlas = TextureAtlas::load(AssetPaths(assets.root()), "chars/chain.atlas");
  ASSERT_EQ(atlas->pages().size(), 1u);
  const Image& image = atlas->pages()[0].texture->image();
  ASSERT_EQ(image.width, 64);
  // The tolerance allows for rounding on the way: 64 × 255 / 128 is 127.5, which no 8-bit channel
  // can hold.
  EXPECT_NEAR(pixelR(image.at(1, 1)), 128, 1);  // once premultiplied, not twice (64)
  EXPECT_EQ(pixelA(image.at(1, 1)), 128);
  EXPECT_TRUE(log.lines.empty()) << log.joined();
}

TEST(TextureAtlas, PageNameLeavingTheRootIsRefused) {
  TempAssets assets;
  // The atlas lies at the root itself, so "../" steps outside it. Only the picture is refused: the
  // region is still parsed, and the page still has a texture object with an empty image.
  assets.write("chain.atlas", std::string("../chain.png\nsize: 64,64\n") + "body\nbounds: 0, 0, 40, 20\n");
  LogCapture log;
  const auto atlas = TextureAtlas::load(AssetPaths(assets.root()), "chain.atlas");
  EXPECT_EQ(atlas->regions().size(), 1u);
  EXPECT_TRUE(atlas->pages()[0].texture->image().empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("refused"), std::string::npos) << log.lines[0];
}
