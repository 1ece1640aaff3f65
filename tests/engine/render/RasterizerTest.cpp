/*
 * Draws small pictures into small targets and compares the pixels with values worked out by hand
 * or with the same draw sent through RasterPath::General. The general path is the yardstick for
 * the faster ones: an unscaled draw at whole-pixel offsets must equal it bit for bit, while
 * stretched axis-aligned draws may differ by one step per channel. The RasterizerSpans tests skip
 * drawImage and check the raster:: row functions against per-pixel formulas. Pixels hold
 * premultiplied colour, so half-opaque red is (128, 0, 0, 128).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/NoisePicture.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RasterizerSpans.h"

using namespace eng;

namespace {

constexpr Pixel kRed = packPixel(255, 0, 0, 255);
constexpr Pixel kBlue = packPixel(0, 0, 255, 255);

using testing_support::noise;

// Keeps only the address of `source`, so the picture must outlive the draw; a temporary passed
// here would leave the pointer dangling. Clip, colour, blend and source rectangle stay at their
// defaults until a test sets them.
ImageDraw drawOf(const Image& source, Affine toTarget) {
  ImageDraw d;
  d.source = &source;
  d.toTarget = toTarget;
  return d;
}

// Takes the target by value, so each call paints its own copy and a shared const background can be
// drawn on once per path from the same starting pixels.
Image drawn(Image target, const ImageDraw& d, RasterPath path = RasterPath::Auto) {
  drawImage(target, d, path);
  return target;
}

// The largest gap in a single byte, not a sum. Bytes are widened to int first because an unsigned
// 3 - 5 would wrap to a huge number. Both pictures need the same size: the loop runs to the length
// of `x` and indexes `y` unchecked.
int maxChannelDifference(const Image& x, const Image& y) {
  int worst = 0;
  for (size_t i = 0; i < x.pixels.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      worst = std::max(
          worst, std::abs(int((x.pixels[i] >> shift) & 0xff) - int((y.pixels[i] >> shift) & 0xff)));
  return worst;
}

// Pixels whose alpha differs from zero, as a picture of 0/1, for comparing coverage.
std::vector<int> coverage(const Image& img) {
  std::vector<int> out;
  for (Pixel p : img.pixels) out.push_back(pixelA(p) != 0);
  return out;
}

}  // namespace

TEST(Rasterizer, BlendFactorsAndOpacityOnASquare) {
  using F = BlendFactor;
  const Image red(2, 2, kRed);
  const Image halfRed(2, 2, packPixel(128, 0, 0, 128));
  struct Case {
    const char* name;
    const Image* source;
    float opacity;
    BlendFunc blend;
    Pixel expected;  // over an opaque blue target
  };
  // Half opacity turns red into (128, 0, 0, 128), which lets 127/255 of the blue through: (128, 0,
  // 127, 255). The half-alpha texel already holds that premultiplied value and ends the same.
  // Erase keeps 1 - alpha of every target channel, alpha included, so half alpha leaves (0, 0,
  // 127, 127). Multiply weights the source by the target: red becomes 128 * 0, blue 0 * 255, and
  // only alpha 128 survives.
  const Case cases[] = {
      {"opaque over", &red, 1, {}, kRed},
      {"half opacity", &red, 128 / 255.0f, {}, packPixel(128, 0, 127, 255)},
      {"half-alpha texel", &halfRed, 1, {}, packPixel(128, 0, 127, 255)},
      {"erase cuts a hole", &red, 1, {F::Zero, F::OneMinusSrcAlpha}, 0},
      {"erase at half alpha",
       &halfRed,
       1,
       {F::Zero, F::OneMinusSrcAlpha},
       packPixel(0, 0, 127, 127)},
      {"additive clamps", &red, 1, {F::One, F::One}, packPixel(255, 0, 255, 255)},
      {"multiply", &halfRed, 1, {F::DstColor, F::Zero}, packPixel(0, 0, 0, 128)},
      {"transparent draw", &red, 0, {}, kBlue},
  };
  for (const Case& c : cases) {
    ImageDraw d = drawOf(*c.source, Affine::translation(3, 4));
    d.color.a = c.opacity;
    d.blend = c.blend;
    // Only the 2x2 block at (3, 4) may change; comparing the whole picture also catches stray
    // writes around it.
    Image expected(8, 8, kBlue);
    for (int y = 4; y < 6; ++y)
      for (int x = 3; x < 5; ++x) expected.at(x, y) = c.expected;
    EXPECT_EQ(drawn(Image(8, 8, kBlue), d).pixels, expected.pixels) << c.name;
    EXPECT_EQ(drawn(Image(8, 8, kBlue), d, RasterPath::General).pixels, expected.pixels) << c.name;
  }
}

TEST(Rasterizer, ColourTintsPremultiplied) {
  const Image white(1, 1, packPixel(255, 255, 255, 255));
  ImageDraw d = drawOf(white, Affine::identity());
  // The tint's own alpha scales its colour too: red 1 * 0.5 * 255 rounds to 128, green 0.5 * 0.5 *
  // 255 = 63.75 rounds to 64.
  d.color = {1, 0.5f, 0, 0.5f};
  EXPECT_EQ(drawn(Image(1, 1), d).at(0, 0), packPixel(128, 64, 0, 128));
}

TEST(Rasterizer, RotationAndFlipMoveTexelsExactly) {
  const Image src = noise(3, 2, 7);
  struct Case {
    const char* name;
    Affine toTarget;
    // These give the target pixel of source texel (i, j) directly, so the expected picture needs
    // no matrix arithmetic.
    int (*x)(int i, int j);
    int (*y)(int i, int j);
  };
  // A texel covers a unit square, so a flip lands one pixel below its offset: with x' = 5 - x,
  // texel 0 spans 4 to 5 and becomes pixel 4. The rotation sends (x, y) to (1 + y, 5 - x), hence
  // column 1 + j and row 4 - i.
  const Case cases[] = {
      {"rotation 90", Affine::translation(1, 5) * Affine::rotation(90),
       [](int, int j) { return 1 + j; }, [](int i, int) { return 4 - i; }},
      {"horizontal flip",
       {-1, 0, 0, 1, 5, 2},
       [](int i, int) { return 4 - i; },
       [](int, int j) { return 2 + j; }},
      {"both flips",
       {-1, 0, 0, -1, 6, 7},
       [](int i, int) { return 5 - i; },
       [](int, int j) { return 6 - j; }},
  };
  for (const Case& c : cases) {
    Image expected(8, 8);
    for (int j = 0; j < src.height; ++j)
      for (int i = 0; i < src.width; ++i) expected.at(c.x(i, j), c.y(i, j)) = src.at(i, j);
    for (RasterPath path : {RasterPath::Auto, RasterPath::General})
      EXPECT_EQ(drawn(Image(8, 8), drawOf(src, c.toTarget), path).pixels, expected.pixels)
          << c.name;
  }
}

TEST(Rasterizer, ClipLimitsTheDraw) {
  const Image red(8, 8, kRed);
  struct Case {
    IntRect clip;
    IntRect painted;
  };
  // Rectangles are x, y, width, height. The second clip spans columns -4 to 2 and rows 6 to 16;
  // cut to the 8x8 target, that leaves columns 0-1 and rows 6-7.
  const Case cases[] = {
      {{2, 3, 3, 2}, {2, 3, 3, 2}},
      {{-4, 6, 6, 10}, {0, 6, 2, 2}},  // reaches past the target
      {{20, 20, 4, 4}, {0, 0, 0, 0}},  // wholly outside: nothing
      {{0, 0, 0, 0}, {0, 0, 8, 8}},    // empty clip: the whole target
  };
  for (const Case& c : cases) {
    ImageDraw d = drawOf(red, Affine::identity());
    d.clip = c.clip;
    Image expected(8, 8, kBlue);
    for (int y = c.painted.y; y < c.painted.y + c.painted.h; ++y)
      for (int x = c.painted.x; x < c.painted.x + c.painted.w; ++x) expected.at(x, y) = kRed;
    for (RasterPath path : {RasterPath::Auto, RasterPath::General})
      EXPECT_EQ(drawn(Image(8, 8, kBlue), d, path).pixels, expected.pixels) << c.clip.x;
  }
}

TEST(Rasterizer, SubRectNeverBleedsItsNeighbours) {
  // Blue columns lie right beside the red ones, so a bilinear sample reaching past column 1 would
  // show up as a purple pixel.
  Image atlas(4, 4, kBlue);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) atlas.at(x, y) = kRed;
  const Affine transforms[] = {
      Affine::scaling(3, 2), Affine::translation(0.5f, 0.25f),
      Affine::translation(8, 1) * Affine::rotation(30) * Affine::scaling(2.5f, 1.5f)};
  for (const Affine& t : transforms) {
    ImageDraw d = drawOf(atlas, t);
    d.sourceRect = {0, 0, 2, 4};
    const Image out = drawn(Image(16, 16), d);
    int painted = 0;
    for (Pixel p : out.pixels) {
      // Edge pixels are either fully painted or untouched; a partly covered one must not come out
      // as a fainter red.
      EXPECT_TRUE(p == 0 || p == kRed) << std::hex << p;
      painted += p == kRed;
    }
    // Without a minimum count, a draw that painted nothing would pass the colour check above.
    EXPECT_GT(painted, 6);
  }
}

TEST(Rasterizer, UnscaledFastPathEqualsGeneralPath) {
  const Image src = noise(13, 9, 1);
  const Image dst = noise(24, 20, 2);
  struct Case {
    float x, y;
    PixelRect sourceRect;
    Color4 color;
    IntRect clip;
  };
  // The target is 24x20 and the source 13x9, so at (-5, -3) the first 5 columns and 3 rows are cut
  // away, and at (18, 15) only 6 columns and 5 rows fit.
  const Case cases[] = {
      {3, 4, {}, {}, {}},
      {-5, -3, {}, {}, {}},                   // partly off the top-left
      {18, 15, {}, {}, {}},                   // partly off the bottom-right
      {2, 2, {3, 2, 7, 5}, {}, {}},           // a sub-rect
      {1, 6, {}, {0.8f, 0.3f, 1, 0.6f}, {}},  // tinted, translucent
      {0, 0, {}, {}, {4, 3, 9, 6}},           // clipped
  };
  for (const Case& c : cases) {
    ImageDraw d = drawOf(src, Affine::translation(c.x, c.y));
    d.sourceRect = c.sourceRect;
    d.color = c.color;
    d.clip = c.clip;
    EXPECT_EQ(drawn(dst, d).pixels, drawn(dst, d, RasterPath::General).pixels) << c.x;
  }
}

TEST(Rasterizer, AxisAlignedPathAgreesWithGeneralPath) {
  const Image src = noise(11, 7, 3);
  // The last two transforms mirror one axis. With x' = 20 - 1.5x the 11 columns run from 20 down
  // to 3.5, which still fits the target.
  const Affine transforms[] = {Affine::translation(2.5f, 1.25f),
                               Affine::scaling(2, 3),
                               Affine::translation(3, 2) * Affine::scaling(0.6f, 1.7f),
                               {-1.5f, 0, 0, 2, 20, 1},
                               {2, 0, 0, -0.75f, 1, 18}};
  for (const Affine& t : transforms) {
    const Image fast = drawn(Image(24, 24), drawOf(src, t));
    const Image general = drawn(Image(24, 24), drawOf(src, t), RasterPath::General);
    // Coverage has no tolerance: both paths must choose exactly the same pixels, even where their
    // colours differ by one.
    EXPECT_EQ(coverage(fast), coverage(general)) << t.a;
    EXPECT_LE(maxChannelDifference(fast, general), 1) << t.a;  // only fixed-point rounding
  }
}

TEST(Rasterizer, QuadsSharingAnEdgeNeitherOverlapNorLeaveGaps) {
  const Image ink(8, 4, packPixel(0, 0, 0, 100));
  const Affine t = Affine::translation(12, 3) * Affine::rotation(-37) * Affine::scaling(1.7f, 2.2f);
  ImageDraw whole = drawOf(ink, t);
  ImageDraw left = drawOf(ink, t);
  left.sourceRect = {0, 0, 3, 4};
  // The shift is multiplied on the right, so it acts in texel units before scaling and rotation.
  // It puts the right part's corner at texel column 3, where the left part ends.
  ImageDraw right = drawOf(ink, t * Affine::translation(3, 0));
  right.sourceRect = {3, 0, 5, 4};
  // Adding makes both mistakes visible: a pixel painted twice doubles its alpha, and a gap stays
  // 0.
  for (ImageDraw* d : {&whole, &left, &right}) d->blend = {BlendFactor::One, BlendFactor::One};
  Image halves(28, 28);
  drawImage(halves, left);
  drawImage(halves, right);
  const Image once = drawn(Image(28, 28), whole);
  EXPECT_EQ(halves.pixels, once.pixels);  // any overlap would show alpha 200

  // Edges through pixel centres: a centre on the left/top edge is inside, on the
  // right/bottom edge outside, so a 2x2 quad covers exactly 4 pixels wherever it lies.
  const Image square(2, 2, kRed);
  for (RasterPath path : {RasterPath::Auto, RasterPath::General}) {
    const std::vector<int> c =
        coverage(drawn(Image(4, 4), drawOf(square, Affine::translation(0.5f, 0.5f)), path));
    EXPECT_EQ(std::count(c.begin(), c.end(), 1), 4);
    // The quad spans 0.5 to 2.5, so centres 0.5 and 1.5 are in and 2.5 is out. In a 4-wide picture
    // those pixels have indices 0, 1, 4 and 5.
    EXPECT_EQ(c[0] + c[1] + c[4] + c[5], 4);
  }
}

TEST(Rasterizer, BadDrawsLeaveTheTargetAlone) {
  const Image src(4, 4, kRed);
  const Image empty;
  const float nan = std::nanf("");
  // In order: a matrix that flattens the picture to zero width, a NaN entry, an offset far beyond
  // the int range, a picture without pixels, and a slot whose source is nulled below because
  // drawOf takes a reference.
  ImageDraw draws[] = {drawOf(src, Affine::scaling(0, 1)), drawOf(src, {nan, 0, 0, 1, 0, 0}),
                       drawOf(src, Affine::translation(1e30f, 0)), drawOf(empty, {}),
                       drawOf(src, {})};
  draws[4].source = nullptr;
  for (const ImageDraw& d : draws)
    EXPECT_EQ(drawn(Image(8, 8, kBlue), d).pixels, Image(8, 8, kBlue).pixels);
  ImageDraw outside = drawOf(src, {});
  // The rectangle starts beyond the 4x4 source, so it holds no texel to draw.
  outside.sourceRect = {10, 10, 4, 4};
  EXPECT_EQ(drawn(Image(8, 8, kBlue), outside).pixels, Image(8, 8, kBlue).pixels);
}

TEST(Rasterizer, FillAndClear) {
  Image img(4, 4);
  clearImage(img, {1, 0.5f, 0, 0.5f});
  EXPECT_EQ(img.at(3, 3), packPixel(128, 64, 0, 128));
  // Columns 2 to 7 and rows -1 to 1 are cut to the target, leaving just (2, 0) and (3, 0).
  fillRect(img, {2, -1, 5, 2}, {0, 0, 1, 1});
  Image expected(4, 4, packPixel(128, 64, 0, 128));
  expected.at(2, 0) = expected.at(3, 0) = kBlue;
  EXPECT_EQ(img.pixels, expected.pixels);
  // With alpha 1 this erase multiplies the target by 0, so even its alpha ends at zero.
  fillRect(img, {0, 0, 4, 4}, {0, 0, 0, 1}, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
  EXPECT_EQ(img.pixels, Image(4, 4).pixels);
}

TEST(Rasterizer, BlendFuncFromGlNumbers) {
  using F = BlendFactor;
  struct Case {
    int src, dst;
    BlendFunc expected;
  };
  // The numbers are OpenGL's blend constants. One unknown number, on either side, replaces the
  // whole pair: {5, 1} gives normal blending and does not keep One as its target factor.
  const Case cases[] = {
      {1, 771, {F::One, F::OneMinusSrcAlpha}},
      {770, 1, {F::SrcAlpha, F::One}},
      {0, 771, {F::Zero, F::OneMinusSrcAlpha}},
      {774, 0, {F::DstColor, F::Zero}},
      {776, 769, {F::SrcAlphaSaturate, F::OneMinusSrcColor}},
      {772, 775, {F::DstAlpha, F::OneMinusDstColor}},
      {768, 773, {F::SrcColor, F::OneMinusDstAlpha}},
      {5, 1, BlendFunc::normal()},
      {1, 777, BlendFunc::normal()},
  };
  for (const Case& c : cases) EXPECT_EQ(BlendFunc::fromGl(c.src, c.dst), c.expected) << c.src;
}

TEST(RasterizerSpans, EveryBlendSpanMatchesTheReferenceFormula) {
  // Odd length so that vector loops and their tails both run; includes opaque, empty and
  // out-of-range (colour above alpha) texels, which additive glows produce.
  Image src = noise(37, 1, 11), dst = noise(37, 1, 12);
  src.pixels[5] = packPixel(200, 90, 10, 40);
  src.pixels[6] = packPixel(9, 0, 0, 0);
  // Walks the enum by value, so the factors must stay contiguous from 0 with SrcAlphaSaturate
  // last; one added after it would go untested.
  for (int fs = 0; fs <= int(BlendFactor::SrcAlphaSaturate); ++fs)
    for (int fd = 0; fd <= int(BlendFactor::SrcAlphaSaturate); ++fd) {
      const BlendFunc blend{BlendFactor(fs), BlendFactor(fd)};
      // blendSpan reads the target from the buffer it writes, so the buffer starts as a copy and
      // `dst` stays intact for the formula.
      std::vector<Pixel> out = dst.pixels;
      raster::blendSpan(out.data(), src.pixels.data(), 37, blend);
      for (int i = 0; i < 37; ++i)
        ASSERT_EQ(out[i], raster::blendPixel(src.pixels[i], dst.pixels[i], blend))
            << fs << "," << fd;
    }
}

TEST(RasterizerSpans, ModulateMultipliesEachChannel) {
  const Image src = noise(23, 1, 5);
  // Four different factors expose swapped channels, and 255 must leave blue exactly as it was.
  const raster::Modulation m{200, 17, 255, 128};
  std::vector<Pixel> out(23);
  raster::modulate(out.data(), src.pixels.data(), 23, m);
  for (int i = 0; i < 23; ++i) {
    const Pixel p = src.pixels[i];
    EXPECT_EQ(out[i], packPixel(uint8_t(raster::div255(pixelR(p) * 200)),
                                uint8_t(raster::div255(pixelG(p) * 17)), pixelB(p),
                                uint8_t(raster::div255(pixelA(p) * 128))));
  }
}

TEST(RasterizerSpans, AffineFetchMatchesClampedBilinearEverywhere) {
  // Runs that start outside the texel range, cross it and leave it again, in every
  // direction: the split into clamped borders and the unclamped vector middle must not show.
  const Image img = noise(9, 7, 21);
  // The upper bounds are exclusive: columns 1 to 7 and rows 1 to 5 may be read. The reference
  // clamps to the same limits.
  const raster::Texels tex{img.pixels.data(), img.width, 1, 1, 8, 6};  // a sub-rect
  auto reference = [&](int32_t s, int32_t t) {
    auto clampTo = [](int v, int lo, int hi) { return std::min(std::max(v, lo), hi); };
    const int xa = clampTo(s >> 16, 1, 7), xb = clampTo((s >> 16) + 1, 1, 7);
    const int ya = clampTo(t >> 16, 1, 5), yb = clampTo((t >> 16) + 1, 1, 5);
    // Coordinates are 16.16 fixed point: the upper half is the texel, the next 8 bits the weight.
    // For s = -2.3 the shift rounds down to texel -3 with weight 179, about 0.7 of the way to -2.
    const uint32_t fx = (s >> 8) & 0xff, fy = (t >> 8) & 0xff;
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      auto c = [&](int x, int y) { return (img.at(x, y) >> shift) & 0xff; };
      // Each stage rounds on its own, across first and then down; another order or one final
      // rounding could differ in the last bit.
      const uint32_t top = (c(xa, ya) * (256 - fx) + c(xb, ya) * fx + 128) >> 8;
      const uint32_t bottom = (c(xa, yb) * (256 - fx) + c(xb, yb) * fx + 128) >> 8;
      out |= ((top * (256 - fy) + bottom * fy + 128) >> 8) << shift;
    }
    return out;
  };
  struct Run {
    double s, t, ds, dt;  // in texels
  };
  // The last run takes 1.9 texels per step from -40, is inside the columns only around steps 22 to
  // 24, and ends at 36. The fifth never moves.
  const Run runs[] = {{-2.3, 2.6, 0.37, 0.05},  {10.1, 0.2, -0.41, 0.29}, {3.5, -1.7, 0.02, 0.31},
                      {4.25, 8.9, 0.13, -0.44}, {0.5, 0.5, 0.0, 0.0},     {-40, 3.3, 1.9, 0}};
  for (const Run& r : runs) {
    const int n = 41;
    const raster::FixedPoint start{int32_t(r.s * 65536), int32_t(r.t * 65536)};
    const int32_t ds = int32_t(r.ds * 65536), dt = int32_t(r.dt * 65536);
    std::vector<Pixel> out(n);
    raster::fetchAffine(out.data(), n, tex, start, ds, dt);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(out[i], reference(start.s + i * ds, start.t + i * dt)) << r.s << " #" << i;
  }
}
