// Level 2's paint layer: the copy of the face that covers it unchanged, and the brush strokes
// cut out of the copy to uncover the mask.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Image.h"
#include "levels/view2/View2.h"
#include "support/GameHarness.h"
#include "support/LevelTwoPlay.h"

using game::View2;
using testing_support::GameHarness;
using testing_support::screenAt;
namespace level2 = testing_support::level2;

namespace {
// A pixel at screen point (x, y), origin bottom-left (images keep their top row first).
eng::Pixel pixelAt(const eng::Image& image, float x, float y) {
  return image.at(int(x), image.height - 1 - int(y));
}
uint8_t paintAlphaAt(const View2& v, eng::Vec2 p) { return eng::pixelA(pixelAt(v.Paint_Layer->image(), p.x, p.y)); }

// Whether two frames agree on every row above `fromY` (screen points), where the tray, the
// hand and the held tool are not.
bool sameAbove(const eng::Image& a, const eng::Image& b, int fromY) {
  for (int row = 0; row < a.height - fromY; ++row)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, row) != b.at(x, row)) return false;
  return true;
}

constexpr eng::Vec2 kStroke{611, 501};  // the stamp's centre for the strokes below
}  // namespace

TEST(View2Paint, TakingTheBrushCopiesTheFaceIntoThePaintLayerWithoutAVisibleChange) {
  GameHarness game;
  View2* v = level2::enter(game);
  const eng::Image before = game.driver().screenshot();
  level2::takeTool(game, 1);
  const eng::Image after = game.driver().screenshot();

  const auto& pixels = v->Paint_Layer->image().pixels;
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](eng::Pixel p) { return eng::pixelA(p) == 255; }))
      << "the copy is opaque everywhere";
  EXPECT_TRUE(sameAbove(before, after, 260));
  EXPECT_FALSE(v->Use_Mask->isVisible()) << "the mask shows only from the first stroke on";
}

TEST(View2Paint, AStrokeCutsASoftHoleThroughWhichTheMaskShows) {
  GameHarness game;
  View2* v = level2::enter(game);
  const eng::Image before = game.driver().screenshot();
  level2::takeTool(game, 1);
  level2::moveTipTo(game, 1, kStroke);
  const eng::Image after = game.driver().screenshot();

  const eng::Vec2 centre = screenAt(game, kStroke.x, kStroke.y);
  EXPECT_EQ(v->Brush_Stamp->getPosition(), centre);
  EXPECT_EQ(paintAlphaAt(*v, centre), 0);
  EXPECT_EQ(paintAlphaAt(*v, centre + eng::Vec2(60, 0)), 255) << "the stamp is 72 points across";
  bool soft = false;
  for (float dx = 0; dx <= 36; ++dx) {
    const uint8_t a = paintAlphaAt(*v, centre + eng::Vec2(dx, 0));
    soft = soft || (a > 0 && a < 255);
  }
  EXPECT_TRUE(soft) << "the brush's soft edge leaves the copy partly transparent";

  EXPECT_TRUE(v->Use_Mask->isVisible());
  EXPECT_NE(pixelAt(after, centre.x, centre.y), pixelAt(before, centre.x, centre.y)) << "the mask shows";
  EXPECT_EQ(pixelAt(after, centre.x + 60, centre.y), pixelAt(before, centre.x + 60, centre.y));
}

TEST(View2Paint, TheBrushLetGoAndTakenAgainKeepsItsStrokesAndItsCountedPoints) {
  GameHarness game;
  View2* v = level2::enter(game);
  level2::takeTool(game, 1);
  level2::sweepBrush(game, 410, 470);
  const int counted = v->Mask_Count;
  EXPECT_GT(counted, 0);
  level2::letGo(game);

  level2::takeTool(game, 1);  // the mask is shown already: no new copy
  EXPECT_EQ(paintAlphaAt(*v, screenAt(game, 611, 440)), 0);
  EXPECT_EQ(v->Mask_Count, counted);
  level2::sweepBrush(game, 485, 580);
  EXPECT_EQ(v->Tool_Step, 1) << "the rest of the points finish the task";
}

TEST(View2Paint, TheBrushLetGoWithoutAStrokeLeavesTheMaskHiddenSoTheNextTakeCopiesAgain) {
  GameHarness game;
  View2* v = level2::enter(game);
  level2::takeTool(game, 1);
  level2::letGo(game);
  EXPECT_FALSE(v->Use_Mask->isVisible());

  v->Paint_Layer->clear({0, 0, 0, 0});  // forget the first copy, to see whether a second is made
  level2::takeTool(game, 1);
  EXPECT_EQ(paintAlphaAt(*v, screenAt(game, 611, 501)), 255);
  EXPECT_EQ(paintAlphaAt(*v, screenAt(game, 10, 10)), 255);
}
