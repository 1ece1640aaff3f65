/*
 * Records the same draws for the software rasterizer and the GL back end and requires the two
 * pictures to agree, once per GL flavour. Comparisons of one target go through the fixture's
 * drawBoth, which records the list afresh for each back end because a list names its target image.
 * The other tests drive gl_ directly to look at draw statistics, cached textures, render targets
 * and the bound framebuffer. GPU pixels reach an Image only through readBack, so it has to follow
 * execute. The last two tests need no working context and check that creation fails by returning
 * null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/render/gl/GlApi.h"
#include "gl/GlBackendFixture.h"
#include "support/ImageCompare.h"

using namespace eng;
using namespace testing_support;
using eng::gl::GlFlavor;

namespace {

// The draw holds a pointer to `source`, not a copy, so the picture must outlive the execution of
// the list it is recorded in.
ImageDraw drawOf(const Image& source, Affine toTarget, PixelRect sourceRect = {}) {
  ImageDraw d;
  d.source = &source;
  d.sourceRect = sourceRect;
  d.toTarget = toTarget;
  return d;
}

// Rotation by `degrees` and scale `s` about the source rect's centre, placed at (cx, cy).
Affine placed(float degrees, float sx, float sy, float cx, float cy, float w, float h) {
  // The rightmost factor acts first: the centre goes to the origin, then comes the scale, the turn
  // and the move to (cx, cy). For a 40 by 30 picture scaled by 2.6 and 3.1 at (64, 64) without
  // rotation, corner (0, 0) becomes (-20, -15), then (-52, -46.5), and lands at (12, 17.5).
  return Affine::translation(cx, cy) * Affine::rotation(degrees) * Affine::scaling(sx, sy) *
         Affine::translation(-w / 2, -h / 2);
}

// The table is indexed by the enum's numeric value, so its order must follow BlendFactor and a new
// factor needs an entry here.
const char* factorName(BlendFactor f) {
  static const char* names[] = {"Zero", "One", "SrcColor", "OneMinusSrcColor", "SrcAlpha",
                                "OneMinusSrcAlpha", "DstAlpha", "OneMinusDstAlpha", "DstColor",
                                "OneMinusDstColor", "SrcAlphaSaturate"};
  return names[int(f)];
}

// Prints the measured difference even when the test passes, so drift within the tolerance can be
// seen.
void report(const char* name, const Image& soft, const Image& gpu) {
  std::printf("  %-28s %s\n", name, compareImages(soft, gpu).describe().c_str());
}

}  // namespace

// Every source and destination factor pair, each in its own cell over a varied background.
TEST_P(GlBackendTest, EveryBlendPairMatchesTheRasterizer) {
  // kFactors must equal the number of BlendFactor values, since the loops cast 0 to 10 straight to
  // the enum. The background is 132 pixels square, one 12 pixel cell for each of the 121 pairs.
  constexpr int kCell = 12, kFactors = 11;
  const Image source = noise(kCell, kCell, 7);
  const Image background = noise(kCell * kFactors, kCell * kFactors, 99);
  auto [soft, gpu] = drawBoth(background, [&](DrawList& list, Image*) {
    for (int s = 0; s < kFactors; ++s)
      for (int d = 0; d < kFactors; ++d) {
        // The source factor picks the row and the destination factor the column: source 2 with
        // destination 3 is drawn at x 36, y 24.
        ImageDraw draw = drawOf(source, Affine::translation(float(d * kCell), float(s * kCell)));
        draw.blend = {BlendFactor(s), BlendFactor(d)};
        // A tint with unequal channels and an alpha below one makes the colour multiplication take
        // part in every pair.
        draw.color = {1, 0.8f, 0.6f, 0.9f};
        list.quad(draw);
      }
  });
  report("blend pairs (all cells)", soft, gpu);
  // Comparing cell by cell lets a failure name the factor pair behind it, where a comparison of
  // the whole picture could not.
  for (int s = 0; s < kFactors; ++s)
    for (int d = 0; d < kFactors; ++d)
      EXPECT_TRUE(imagesMatch(soft, gpu, {d * kCell, s * kCell, kCell, kCell}))
          << factorName(BlendFactor(s)) << " / " << factorName(BlendFactor(d));
}

// A named recording that gets its picture as an argument, so the same case can run with different
// pictures.
struct DrawCase {
  const char* name;
  std::function<void(DrawList&, const Image& picture)> record;
};

// Transforms, flips, clips, colours and fills of one picture.
TEST_P(GlBackendTest, DrawsMatchTheRasterizer) {
  const Image picture = gradient(40, 30);
  const Image speckled = noise(40, 30, 3);
  const DrawCase cases[] = {
      {"unscaled", [](DrawList& l, const Image& p) { l.quad(drawOf(p, Affine::translation(20, 30))); }},
      {"half-pixel offset", [](DrawList& l, const Image& p) { l.quad(drawOf(p, Affine::translation(20.5f, 30.5f))); }},
      {"scaled up", [](DrawList& l, const Image& p) { l.quad(drawOf(p, placed(0, 2.6f, 3.1f, 64, 64, 40, 30))); }},
      {"scaled down", [](DrawList& l, const Image& p) { l.quad(drawOf(p, placed(0, 0.55f, 0.7f, 40, 50, 40, 30))); }},
      {"rotated 30", [](DrawList& l, const Image& p) { l.quad(drawOf(p, placed(30, 1.5f, 1.5f, 64, 64, 40, 30))); }},
      {"rotated 90", [](DrawList& l, const Image& p) { l.quad(drawOf(p, placed(90, 2, 2, 64, 64, 40, 30))); }},
      {"rotated 137 scaled", [](DrawList& l, const Image& p) { l.quad(drawOf(p, placed(137, 2.2f, 1.3f, 61.3f, 66.7f, 40, 30))); }},
      {"flipped x", [](DrawList& l, const Image& p) { l.quad(drawOf(p, placed(0, -2, 2, 64, 64, 40, 30))); }},
      {"flipped y", [](DrawList& l, const Image& p) { l.quad(drawOf(p, placed(0, 2, -2, 64, 64, 40, 30))); }},
      {"flipped both rotated", [](DrawList& l, const Image& p) { l.quad(drawOf(p, placed(20, -1.8f, -1.8f, 64, 64, 40, 30))); }},
      {"clipped", [](DrawList& l, const Image& p) {
         ImageDraw d = drawOf(p, placed(25, 2.5f, 2.5f, 64, 64, 40, 30));
         // The clip is x, y, width and height in target pixels, so it keeps x 30 to 80 and y 40 to
         // 77 whatever the rotation of the picture.
         d.clip = {30, 40, 50, 37};
         l.quad(d);
       }},
      {"clip beyond target", [](DrawList& l, const Image& p) {
         ImageDraw d = drawOf(p, placed(0, 3, 3, 20, 100, 40, 30));
         // This clip spans x -10 to 50 and y 90 to 190 on a 128 pixel target, so both back ends
         // must cut it down to x 0 to 50 and y 90 to 128.
         d.clip = {-10, 90, 60, 100};
         l.quad(d);
       }},
      {"tinted with opacity", [](DrawList& l, const Image& p) {
         ImageDraw d = drawOf(p, placed(10, 2, 2, 64, 64, 40, 30));
         d.color = {0.9f, 0.4f, 0.2f, 0.55f};
         l.quad(d);
       }},
      {"additive", [](DrawList& l, const Image& p) {
         ImageDraw d = drawOf(p, placed(-15, 2, 2, 64, 64, 40, 30));
         d.blend = {BlendFactor::SrcAlpha, BlendFactor::One};
         d.color.a = 0.7f;
         l.quad(d);
       }},
      {"eraser", [](DrawList& l, const Image& p) {
         ImageDraw d = drawOf(p, placed(0, 1.5f, 1.5f, 64, 64, 40, 30));
         // The source adds no colour and the target is multiplied by one minus the source alpha:
         // where that alpha is 0.25, three quarters of the target remains.
         d.blend = {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
         l.quad(d);
       }},
      {"fills and clear", [](DrawList& l, const Image&) {
         l.clear({0.2f, 0.3f, 0.4f, 0.8f});
         l.fill({10, 10, 70, 50}, {1, 0.5f, 0, 0.6f});
         // The fill runs from x -20 to 180, past both sides of the target, and adds its blue to
         // what is there.
         l.fill({-20, 60, 200, 30}, {0, 0, 1, 1}, {BlendFactor::One, BlendFactor::One});
         // With alpha 1 the target's factor is 1 - 1 = 0, so the columns from x 40 to 70 are
         // erased over the full height.
         l.fill({40, 0, 30, 128}, {0, 0, 0, 1}, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
       }},
  };
  const Image background = gradient(128, 128);
  for (const Image* p : {&picture, &speckled})
    for (const DrawCase& c : cases) {
      // Each case starts from a fresh copy of the background, so no case sees what an earlier one
      // drew.
      auto [soft, gpu] = drawBoth(background, [&](DrawList& l, Image*) { c.record(l, *p); });
      const std::string name = std::string(c.name) + (p == &picture ? "" : " (speckled)");
      report(name.c_str(), soft, gpu);
      EXPECT_TRUE(imagesMatch(soft, gpu)) << name;
    }
}

// Regions of an atlas, magnified and turned: each shows its own colour and none of its
// neighbours'.
TEST_P(GlBackendTest, AtlasRegionsDoNotBleed) {
  Image atlas(32, 32);
  const Pixel colours[4] = {packPixel(255, 0, 0, 255), packPixel(0, 255, 0, 255),
                            packPixel(0, 0, 255, 255), packPixel(128, 128, 0, 128)};
  // Integer division picks the quadrant: pixel (20, 5) gives 0 * 2 + 1, the second colour, and
  // (20, 20) gives 1 * 2 + 1, the fourth.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) atlas.at(x, y) = colours[(y / 16) * 2 + x / 16];
  // The first three regions end exactly where the next colour starts, so bilinear sampling has to
  // be held inside the region or it mixes in the neighbour. The fourth is inset by half a texel,
  // which also covers a region with fractional bounds.
  const PixelRect regions[4] = {{0, 0, 16, 16}, {16, 0, 16, 16}, {0, 16, 16, 16}, {16.5f, 16.5f, 15, 15}};
  for (int r = 0; r < 4; ++r) {
    auto [soft, gpu] = drawBoth(Image(128, 128), [&](DrawList& l, Image*) {
      l.quad(drawOf(atlas, placed(25.0f * r, 5.3f, 4.1f, 64, 64, regions[r].w, regions[r].h), regions[r]));
    });
    EXPECT_TRUE(imagesMatch(soft, gpu)) << "region " << r;
    // Pixels the draw did not reach are still zero. Any other must equal the region's colour
    // exactly, so a blend with a neighbour fails even where the tolerance of imagesMatch would let
    // it pass.
    for (Pixel p : gpu.pixels)
      if (p != 0) {
        ASSERT_EQ(p, colours[r]) << "region " << r << " shows another colour";
      }
  }
}

// Nodes drawn into a render texture, which the frame then shows turned and scaled.
TEST_P(GlBackendTest, RenderTargetSwitchAndReadBack) {
  const Image picture = gradient(40, 30);
  Image rtSoft(64, 48), rtGpu(64, 48);
  // The render texture has to be finished before the target changes to the frame, because the same
  // list then uses it as a source. The erasing draw in between leaves transparent parts through
  // which the frame's fill must show.
  auto record = [&](DrawList& l, Image* frame, Image* rt) {
    l.setTarget(rt);
    l.clear({0, 0, 0, 0});
    l.quad(drawOf(picture, placed(15, 1.2f, 1.2f, 32, 24, 40, 30)));
    ImageDraw cut = drawOf(picture, placed(0, 0.5f, 0.5f, 40, 20, 40, 30));
    cut.blend = {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
    l.quad(cut);
    l.setTarget(frame);
    l.fill({0, 0, 128, 128}, {0.1f, 0.2f, 0.3f, 1});
    ImageDraw shown = drawOf(*rt, placed(-30, 1.6f, 1.6f, 64, 64, 64, 48));
    shown.color.a = 0.8f;
    l.quad(shown);
  };
  Image soft(128, 128), gpu(128, 128);
  DrawList list;
  list.setTarget(&soft);
  record(list, &soft, &rtSoft);
  SoftwareBackend(soft).execute(list);
  list.reset();
  list.setTarget(&gpu);
  record(list, &gpu, &rtGpu);
  gl_->execute(list);
  // Both images need their own read back: execute leaves the results on the GPU, and the render
  // texture is a target separate from the frame.
  gl_->readBack(gpu);
  gl_->readBack(rtGpu);
  report("render texture", rtSoft, rtGpu);
  report("frame showing it", soft, gpu);
  EXPECT_TRUE(imagesMatch(rtSoft, rtGpu));
  EXPECT_TRUE(imagesMatch(soft, gpu));
}

// The frame is the framebuffer bound when the list begins (the window's or the host's), with
// row 0 at its top, and that binding is left as it was.
TEST_P(GlBackendTest, FrameIsTheBoundFramebufferTopRowFirst) {
  // The test loads its own entry points so that it can act as the host: it makes and binds a
  // framebuffer without the renderer's help.
  eng::gl::GlApi api;
  ASSERT_TRUE(api.load(eng::gl::GlContext::loader()));
  GLuint texture = 0, framebuffer = 0;
  api.GenTextures(1, &texture);
  api.BindTexture(GL_TEXTURE_2D, texture);
  // A null pointer allocates storage with undefined contents, which is why the list starts with a
  // clear.
  api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  api.GenFramebuffers(1, &framebuffer);
  api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  ASSERT_EQ(api.CheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

  const Image white(1, 1, packPixel(255, 255, 255, 255));
  // The list below sets no target, so there is no image to take the size from and the renderer
  // must be told it.
  gl_->setFrameSize(16, 8);
  DrawList list;
  list.clear({0, 0, 0, 1});
  list.fill({0, 0, 16, 2}, {1, 0, 0, 1});
  // The single white pixel is stretched over the whole 16 by 8 frame and the clip keeps only rows
  // 6 and 7. A clip rectangle that was not turned over along with the picture would show blue in
  // the wrong rows.
  ImageDraw bottom = drawOf(white, Affine::scaling(16, 8));
  bottom.color = {0, 0, 1, 1};
  bottom.clip = {0, 6, 16, 2};
  list.quad(bottom);
  gl_->execute(list);

  GLint bound = 0;
  // The binding is checked before ReadPixels, which reads from whatever framebuffer is bound.
  api.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(GLuint(bound), framebuffer);
  Image read(16, 8);
  api.ReadPixels(0, 0, 16, 8, GL_RGBA, GL_UNSIGNED_BYTE, read.pixels.data());
  // Framebuffer rows count from the bottom.
  EXPECT_EQ(read.at(3, 7), packPixel(255, 0, 0, 255));
  // Row 0 as read is frame row 7, inside the blue clip. Row 4 is frame row 3, which neither the
  // red nor the blue rows cover.
  EXPECT_EQ(read.at(3, 0), packPixel(0, 0, 255, 255));
  EXPECT_EQ(read.at(3, 4), packPixel(0, 0, 0, 255));
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  api.DeleteFramebuffers(1, &framebuffer);
  api.DeleteTextures(1, &texture);
}

// A hundred quads of one picture go out as one draw call; alternating pictures or clips split
// them; the pixels are the same either way.
TEST_P(GlBackendTest, BatchesConsecutiveQuadsThatShareState) {
  const Image a = noise(8, 8, 1), b = noise(8, 8, 2);
  auto record = [&](DrawList& l, bool alternate, bool clips) {
    for (int i = 0; i < 100; ++i) {
      // The 8 pixel quads sit on a 9 pixel grid, ten to a row, so none overlap. Quad 23 is drawn
      // at (27, 18).
      ImageDraw d = drawOf(alternate && i % 2 ? b : a, Affine::translation(float(i % 10) * 9, float(i / 10) * 9));
      // The clip height alternates between 50 and 51, so no two neighbours share a clip. Quads
      // from number 60 on start at y 54, below either clip, and still count in the statistics.
      if (clips) d.clip = {0, 0, 90, 50 + i % 2};
      l.quad(d);
    }
  };
  Image target(96, 96);
  // Alternating pictures cost a texture switch and a draw call per quad. Alternating clips also
  // split every draw but keep the one texture bound.
  struct Expected { bool alternate, clips; int drawCalls, switches; } table[] = {
      {false, false, 1, 1}, {true, false, 100, 100}, {false, true, 100, 1}};
  for (const Expected& e : table) {
    DrawList list;
    list.setTarget(&target);
    record(list, e.alternate, e.clips);
    gl_->execute(list);
    // The count is 100 in every round, not 200 or 300, so the statistics must cover the latest
    // execute alone.
    EXPECT_EQ(gl_->stats().quads, 100);
    EXPECT_EQ(gl_->stats().drawCalls, e.drawCalls) << e.alternate << e.clips;
    EXPECT_EQ(gl_->stats().textureSwitches, e.switches) << e.alternate << e.clips;
  }
  Image batched(96, 96), single(96, 96);
  for (bool batching : {true, false}) {
    Image& out = batching ? batched : single;
    // The unbatched round comes last and leaves batching off, which cannot reach another test
    // because the fixture makes a new renderer for each.
    gl_->setBatching(batching);
    DrawList list;
    list.setTarget(&out);
    record(list, true, false);
    gl_->execute(list);
    gl_->readBack(out);
  }
  EXPECT_EQ(gl_->stats().drawCalls, 100);
  EXPECT_EQ(batched.pixels, single.pixels);
}

// A picture is uploaded once: changes in place show only after forget(); a picture replaced
// by another of a new size shows at once.
TEST_P(GlBackendTest, TexturesAreUploadedOnceAndForgottenOnRequest) {
  Image picture(4, 4, packPixel(255, 0, 0, 255));
  Image target(4, 4);
  // Draws the picture and returns one pixel of the result. Pixel (1, 1) lies inside both the 4 by
  // 4 picture and the 2 by 2 one that replaces it.
  auto drawn = [&]() {
    DrawList list;
    list.setTarget(&target);
    list.quad(drawOf(picture, Affine::identity()));
    gl_->execute(list);
    gl_->readBack(target);
    return target.at(1, 1);
  };
  EXPECT_EQ(drawn(), packPixel(255, 0, 0, 255));
  // This writes into the existing pixels, so neither the image's address nor its size changes and
  // the next draw is expected to show the old red.
  std::fill(picture.pixels.begin(), picture.pixels.end(), packPixel(0, 255, 0, 255));
  EXPECT_EQ(drawn(), packPixel(255, 0, 0, 255));
  gl_->forget(picture);
  EXPECT_EQ(drawn(), packPixel(0, 255, 0, 255));
  // Here the image object stays the same but its size drops from 4 to 2, and the new picture must
  // appear without forget().
  picture = Image(2, 2, packPixel(0, 0, 255, 255));
  EXPECT_EQ(drawn(), packPixel(0, 0, 255, 255));
}

// Draws the rasterizer refuses are refused here too, without touching the target.
TEST_P(GlBackendTest, DrawsNothingForWhatTheRasterizerRefuses) {
  const Image picture = noise(8, 8, 5);
  const Image empty;
  Image start = gradient(32, 32);
  // The refused cases are a source without pixels, a scale of zero that cannot be inverted, a
  // position that is not a number, a source rect outside the picture and a fill of zero width.
  auto [soft, gpu] = drawBoth(start, [&](DrawList& l, Image*) {
    l.quad(drawOf(empty, Affine::identity()));
    l.quad(drawOf(picture, Affine::scaling(0, 1)));
    l.quad(drawOf(picture, Affine::translation(NAN, 0)));
    l.quad(drawOf(picture, Affine::identity(), {40, 40, 8, 8}));  // outside the picture
    l.fill({5, 5, 0, 10}, {1, 1, 1, 1});
  });
  // The comparison is exact rather than within a tolerance, since a refused draw may not alter a
  // single pixel.
  EXPECT_EQ(soft.pixels, start.pixels);
  EXPECT_EQ(gpu.pixels, start.pixels);
}

INSTANTIATE_TEST_SUITE_P(Flavors, GlBackendTest,
                         ::testing::Values(GlFlavor::Es2, GlFlavor::Desktop21), flavorName);

// The loader answers null for every name, as on a machine without GL, and create must return null
// rather than call through a missing pointer.
TEST(GlRenderer, FailsCleanlyWithoutGlFunctions) {
  EXPECT_EQ(eng::gl::GlRenderer::create([](const char*) -> void* { return nullptr; }, GlFlavor::Es2),
            nullptr);
}

// With no GL driver at all, making a context gives nothing and says so once. Run in a fresh
// process, since the EGL loader reads its driver list once.
TEST(GlContext, FailsCleanlyWithoutADriver) {
  // The threadsafe style runs the test binary again for the child, so the variable is set before
  // EGL has read anything in that process. The child exits with 0 only when no context was made,
  // and the message is matched against its standard error.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/driver.json", 1);
        std::exit(eng::gl::GlContext::createOffscreen() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "GL: no EGL display");
}
