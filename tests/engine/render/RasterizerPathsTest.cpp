// The ways one frame can be drawn — scalar, SSE2 or AVX2 kernels; one thread or many bands;
// from the picture or from its resampled copy; with or without the clear under an opaque
// background — must give the same bits.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "support/NoisePicture.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RasterizerKernels.h"
#include "engine/render/RasterizerThreads.h"

using namespace eng;

namespace {

using testing_support::noise;

Image opaqueNoise(int w, int h, uint32_t seed) {
  Image img = noise(w, h, seed);
  for (Pixel& p : img.pixels) p |= 0xff000000u;
  return img;
}

struct Case {
  const char* name;
  Affine toTarget;
  PixelRect sourceRect;
  Color4 color;
  BlendFunc blend;
  IntRect clip;
};

std::vector<Case> cases() {
  const Color4 tint{0.9f, 0.4f, 0.7f, 1}, faded{1, 1, 1, 0.45f};
  std::vector<Case> out = {
      {"unscaled", Affine::translation(3, 5), {}, {}, {}, {}},
      {"unscaled, off the edge", Affine::translation(-7, 40), {}, {}, {}, {}},
      {"unscaled sub-rect, tinted", Affine::translation(9, 2), {4, 3, 21, 13}, tint, {}, {}},
      {"unscaled, faded, clipped", Affine::translation(1, 1), {}, faded, {}, {6, 4, 30, 17}},
      {"scaled up", Affine::translation(2.3f, 1.7f) * Affine::scaling(1.9f, 2.6f), {}, {}, {}, {}},
      {"scaled down, flipped", {-0.6f, 0, 0, -0.45f, 50, 40}, {}, tint, {}, {}},
      {"scaled sub-rect, clipped", Affine::translation(0.5f, 4.25f) * Affine::scaling(1.3f, 1.3f),
       {2.5f, 1, 17, 20.5f}, faded, {}, {3, 2, 37, 29}},
      {"rotated", Affine::translation(30, 2) * Affine::rotation(33) * Affine::scaling(1.2f, 0.9f),
       {}, {}, {}, {}},
      {"rotated sub-rect, tinted, clipped",
       Affine::translation(20, 30) * Affine::rotation(-71) * Affine::scaling(1.6f, 1.6f),
       {3, 5, 14, 9}, {0.3f, 1, 0.5f, 0.8f}, {}, {5, 8, 40, 30}},
  };
  // Glyph-narrow rows: every tail length of the vector kernels, plain, tinted and faded, by
  // each blend with a kernel of its own.
  const BlendFunc add{BlendFactor::One, BlendFactor::One},
      erase{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
  for (float w : {1.f, 2.f, 3.f, 5.f, 7.f, 9.f, 12.f, 15.f})
    for (BlendFunc blend : {BlendFunc{}, add, erase})
      for (Color4 colour : {Color4{}, tint, faded})
        out.push_back({"narrow sub-rect", Affine::translation(6, 4), {2, 3, w, 11}, colour, blend, {}});
  // Every blend pair, on a scaled and tinted draw.
  for (int fs = 0; fs <= int(BlendFactor::SrcAlphaSaturate); ++fs)
    for (int fd = 0; fd <= int(BlendFactor::SrcAlphaSaturate); ++fd)
      out.push_back({"blend pair", Affine::translation(4.5f, 3) * Affine::scaling(1.4f, 1.1f), {},
                     tint, {BlendFactor(fs), BlendFactor(fd)}, {}});
  return out;
}

// Every case into its own copy of a busy target, by the given path.
std::vector<Image> drawAll(RasterPath path) {
  const Image source = noise(29, 23, 7);
  const Image target = noise(57, 45, 8);
  std::vector<Image> out;
  for (const Case& c : cases()) {
    ImageDraw d;
    d.source = &source;
    d.toTarget = c.toTarget;
    d.sourceRect = c.sourceRect;
    d.color = c.color;
    d.blend = c.blend;
    d.clip = c.clip;
    Image t = target;
    drawImage(t, d, path);
    out.push_back(std::move(t));
  }
  return out;
}

struct KernelsReset {
  ~KernelsReset() { raster::useKernels(raster::KernelSet::Best); }
};

struct ThreadsReset {
  ~ThreadsReset() { setDrawingThreads(0); }
};

}  // namespace

TEST(RasterizerPaths, EveryKernelSetDrawsTheSameBits) {
  KernelsReset reset;
  for (RasterPath path : {RasterPath::Auto, RasterPath::General}) {
    ASSERT_TRUE(raster::useKernels(raster::KernelSet::Scalar));
    const std::vector<Image> reference = drawAll(path);
    for (raster::KernelSet set : {raster::KernelSet::Sse2, raster::KernelSet::Avx2}) {
      if (!raster::useKernels(set)) continue;  // not on this CPU or build
      const std::vector<Image> drawn = drawAll(path);
      const std::vector<Case> all = cases();
      for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(drawn[i].pixels, reference[i].pixels)
            << raster::kernels().name << ": " << all[i].name << " #" << i;
    }
  }
}

TEST(RasterizerPaths, LongSpansAgreeAcrossKernelSets) {
  // Rows wider than one chunk, and lengths that leave every tail size.
  KernelsReset reset;
  const Image source = noise(300, 3, 9);
  for (int width : {1, 7, 8, 9, 255, 256, 257, 301}) {
    std::vector<std::vector<Pixel>> results;
    for (raster::KernelSet set : {raster::KernelSet::Scalar, raster::KernelSet::Sse2, raster::KernelSet::Avx2}) {
      if (!raster::useKernels(set)) continue;
      Image target = noise(width, 3, 10);
      ImageDraw d;
      d.source = &source;
      d.toTarget = Affine::scaling(float(width) / 300.0f * 1.001f, 1.3f);
      d.color = {1, 0.8f, 0.6f, 0.7f};
      drawImage(target, d);
      d.toTarget = Affine::translation(float(width - 300), 0);
      drawImage(target, d);
      results.push_back(target.pixels);
    }
    for (const auto& r : results) EXPECT_EQ(r, results[0]) << width;
  }
}

namespace {

// A frame of everything a scene draws: a clear, an opaque background larger than the
// target, sprites of every kind, a clipped list, additive glows and a fade.
struct Frame {
  Image background = opaqueNoise(40, 30, 1);
  std::vector<Image> pictures = {noise(17, 13, 2), noise(9, 31, 3), noise(24, 24, 4)};
  PictureCache backgroundCache;

  DrawList list(int width, int height, float shift) {
    DrawList l;
    l.clear({0, 0, 0, 1});
    ImageDraw bg;
    bg.source = &background;
    bg.toTarget = Affine::scaling(width / 39.5f, height / 29.5f);
    bg.cache = &backgroundCache;
    l.quad(bg);
    for (int i = 0; i < 30; ++i) {
      ImageDraw d;
      d.source = &pictures[size_t(i) % pictures.size()];
      const float x = float((i * 37) % width) + shift, y = float((i * 53) % height);
      d.toTarget = i % 3 == 0   ? Affine::translation(std::floor(x), std::floor(y))
                   : i % 3 == 1 ? Affine::translation(x, y) * Affine::scaling(1.7f, 0.8f)
                                : Affine::translation(x, y) * Affine::rotation(float(i * 13));
      d.color = {1, 1 - i * 0.02f, 1, i % 4 == 0 ? 0.5f : 1};
      if (i % 5 == 0) d.blend = {BlendFactor::SrcAlpha, BlendFactor::One};
      if (i % 7 == 0) d.clip = {width / 4, height / 5, width / 2, height / 3};
      l.quad(d);
    }
    l.fill({3, 5, width / 2, height / 3}, {0.2f, 0.4f, 0.6f, 0.5f});
    l.fill({0, 0, width, height}, {0, 0, 0, 0.3f});
    return l;
  }
};

// The commands one after another, straight into the target, without any of the list's help.
Image drawnInTurn(const DrawList& list, int width, int height) {
  Image target(width, height, packPixel(1, 2, 3, 4));
  for (const DrawCommand& c : list.commands()) {
    if (auto* clear = std::get_if<ClearTarget>(&c)) clearImage(target, clear->color);
    if (auto* f = std::get_if<FillRect>(&c)) fillRect(target, f->rect, f->color, f->blend);
    auto* quad = std::get_if<DrawQuad>(&c);
    if (!quad) continue;
    ImageDraw d = quad->draw;
    d.cache = nullptr;
    drawImage(target, d);
  }
  return target;
}

Image drawnAsList(const DrawList& list, int width, int height) {
  Image target(width, height, packPixel(1, 2, 3, 4));
  drawList(target, list);
  return target;
}

}  // namespace

TEST(RasterizerPaths, BandsOnAnyNumberOfThreadsDrawTheSingleThreadedFrame) {
  ThreadsReset reset;
  for (auto [w, h] : {std::pair{120, 90}, std::pair{97, 61}, std::pair{33, 7}}) {
    Frame frame;
    // Three frames: the second and third draw the background from its resampled copy.
    for (int n = 0; n < 3; ++n) {
      const DrawList list = frame.list(w, h, float(n) * 0.25f);
      const Image reference = drawnInTurn(list, w, h);
      for (int threads : {1, 2, 5, 16}) {
        setDrawingThreads(threads);
        EXPECT_EQ(drawnAsList(list, w, h).pixels, reference.pixels)
            << w << "x" << h << " frame " << n << ", " << threads << " threads";
      }
    }
    EXPECT_GT(frame.backgroundCache.bytes(), 0u) << "the background repeats: it has a copy";
  }
}

TEST(RasterizerPaths, ALargeTargetIsClearedWhereNothingElseDraws) {
  // Past a few MiB, rows that no draw touches are cleared by streaming stores.
  ThreadsReset reset;
  const Image sprite = noise(17, 13, 2);
  DrawList list;
  list.clear({0.1f, 0.2f, 0.3f, 1});
  ImageDraw d;
  d.source = &sprite;
  d.toTarget = Affine::translation(100, 500);
  list.quad(d);
  const Image expected = drawnInTurn(list, 1030, 1100);
  for (int threads : {1, 4}) {
    setDrawingThreads(threads);
    EXPECT_EQ(drawnAsList(list, 1030, 1100).pixels, expected.pixels) << threads << " threads";
  }
}

TEST(RasterizerPaths, AFrameKeptWithItsClearedRowsDrawsWhatAFreshOneDoes) {
  // Frames one after another into one target that keeps its cleared rows: each comes out as
  // the same list drawn on a fresh target of junk, whichever rows the frame before left clear.
  ThreadsReset reset;
  const Image sprite = noise(17, 13, 2), ground = opaqueNoise(40, 30, 1);
  Image offscreen(20, 20);
  const Color4 black{0, 0, 0, 1}, red{0.8f, 0.1f, 0.1f, 1};
  auto spriteAt = [&](DrawList& l, float x, float y) {
    ImageDraw d;
    d.source = &sprite;
    d.toTarget = Affine::translation(x, y);
    l.quad(d);
  };
  struct Case {
    const char* what;
    std::function<void(DrawList&, int w, int h)> record;
  };
  const Case frames[] = {
      {"sprites near the top", [&](DrawList& l, int w, int) { l.clear(black); spriteAt(l, 2, 3); spriteAt(l, float(w) / 2, 5); }},
      {"a sprite moved down", [&](DrawList& l, int, int h) { l.clear(black); spriteAt(l, 4, float(h) - 20); }},
      {"the clear alone", [&](DrawList& l, int, int) { l.clear(black); }},
      {"another colour", [&](DrawList& l, int, int h) { l.clear(red); spriteAt(l, 1, float(h) / 3); }},
      {"the first colour again", [&](DrawList& l, int, int) { l.clear(black); spriteAt(l, 30, 30); }},
      {"an opaque ground, no clear", [&](DrawList& l, int w, int h) {
         ImageDraw d;
         d.source = &ground;
         d.toTarget = Affine::scaling(float(w) / 40, float(h) / 30);
         l.quad(d);
       }},
      {"a clear and a fill", [&](DrawList& l, int, int h) { l.clear(black); l.fill({5, h / 2, 30, 9}, {0, 1, 0, 0.5f}); }},
      {"a picture of its own, then the frame", [&](DrawList& l, int, int) {
         l.clear(black);
         l.setTarget(&offscreen);
         l.clear(red);
         spriteAt(l, 3, 3);
         l.setTarget(nullptr);
         spriteAt(l, 10, 12);
       }},
      {"the clear once more", [&](DrawList& l, int, int) { l.clear(black); }},
  };
  auto listOf = [](const Case& c, int w, int h) {
    DrawList l;
    c.record(l, w, h);
    return l;
  };
  for (auto [w, h] : {std::pair{97, 61}, std::pair{1030, 1100}})
    for (int threads : {1, 4}) {
      setDrawingThreads(threads);
      Image target(w, h, packPixel(1, 2, 3, 4));
      ClearedRows cleared;
      for (const Case& c : frames) {
        const DrawList l = listOf(c, w, h);
        drawList(target, l, &cleared);
        EXPECT_EQ(target.pixels, drawnAsList(l, w, h).pixels) << c.what << ", " << w << "x" << h << ", " << threads << " threads";
      }
      // Written outside any list and said so: nothing is taken as cleared.
      const DrawList clear = listOf(frames[2], w, h);
      std::fill(target.pixels.begin(), target.pixels.end(), packPixel(9, 9, 9, 9));
      cleared.forget();
      drawList(target, clear, &cleared);
      EXPECT_EQ(target.pixels, drawnAsList(clear, w, h).pixels) << "after forget, " << threads << " threads";
      // Another picture, of another size, with the same rows: noticed.
      Image other(w, h / 2, packPixel(9, 9, 9, 9));
      drawList(other, clear, &cleared);
      EXPECT_EQ(other.pixels, drawnAsList(clear, w, h / 2).pixels) << "another picture, " << threads << " threads";
    }
}

TEST(RasterizerPaths, FillsAndCopiesWriteExactlyTheirRange) {
  KernelsReset reset;
  std::vector<Pixel> source(120);
  for (size_t i = 0; i < source.size(); ++i) source[i] = Pixel(0xff000000u | i * 0x010203u);
  for (raster::KernelSet set : {raster::KernelSet::Scalar, raster::KernelSet::Sse2, raster::KernelSet::Avx2}) {
    if (!raster::useKernels(set)) continue;
    for (size_t offset : {0, 1, 2, 3})
      for (size_t n : {0, 1, 3, 4, 5, 8, 9, 15, 16, 17, 31, 100}) {
        std::vector<Pixel> plain(120, 7), streamed(120, 7), copied(120, 7), expected(120, 7), expectedCopy(120, 7);
        std::fill(expected.begin() + ptrdiff_t(offset), expected.begin() + ptrdiff_t(offset + n), 0xff102030u);
        std::copy(source.begin() + 3, source.begin() + 3 + ptrdiff_t(n), expectedCopy.begin() + ptrdiff_t(offset));
        raster::kernels().fill(plain.data() + offset, n, 0xff102030u);
        raster::kernels().fillStreaming(streamed.data() + offset, n, 0xff102030u);
        raster::kernels().copy(copied.data() + offset, source.data() + 3, int(n));
        EXPECT_EQ(plain, expected) << raster::kernels().name << " " << offset << "+" << n;
        EXPECT_EQ(streamed, expected) << raster::kernels().name << " " << offset << "+" << n;
        EXPECT_EQ(copied, expectedCopy) << raster::kernels().name << " " << offset << "+" << n;
      }
  }
}

TEST(RasterizerPaths, AResampledCopyDrawsWhatTheScaledPictureDraws) {
  const Image picture = noise(31, 19, 5);  // translucent: drawn over what is there
  PictureCache cache;
  struct Step {
    Affine toTarget;
    IntRect clip;
    bool copied;  // whether a copy serves this draw
  };
  const Affine scale = Affine::scaling(2.35f, -1.6f);
  const Affine at = Affine::translation(3.25f, 40.75f) * scale;
  const Affine otherPhase = Affine::translation(3.5f, 40.75f) * scale;
  static_assert(raster::kFramesBeforeCopy == 3, "the table counts three frames to a copy");
  const Step steps[] = {
      {at, {}, false},  // first sight
      {at, {}, false},
      {at, {}, true},   // drawn three frames in a row: copied
      {Affine::translation(-8.75f, 45.75f) * scale, {5, 9, 30, 20}, true},  // whole pixels on, clipped
      {otherPhase, {}, false},  // another phase: dropped
      {otherPhase, {}, false},
      {otherPhase, {}, true},
  };
  Image unrelated(4, 4);
  auto drawNothingMuch = [&] { drawImage(unrelated, {}); };  // a frame without the picture
  for (const Step& s : steps) {
    ImageDraw d;
    d.source = &picture;
    d.toTarget = s.toTarget;
    d.clip = s.clip;
    d.color = {0.9f, 1, 0.8f, 0.75f};
    Image plain = noise(80, 50, 6);
    Image cached = plain;
    drawImage(plain, d);
    d.cache = &cache;
    drawImage(cached, d);
    EXPECT_EQ(cached.pixels, plain.pixels) << s.toTarget.tx;
    EXPECT_EQ(cache.bytes() > 0, s.copied) << s.toTarget.tx;
  }

  // Not drawn for a while: dropped.
  ImageDraw theirs;
  theirs.source = &picture;
  theirs.toTarget = Affine::scaling(1.5f, 1.5f);
  Image target(60, 40);
  EXPECT_GT(cache.bytes(), 0u);
  for (uint64_t i = 0; i <= raster::kFramesApart; ++i) drawNothingMuch();
  EXPECT_EQ(cache.bytes(), 0u) << "not drawn for a while: dropped";

  // Drawn now and then, never in frames in a row (a headless run's screenshots): no copy.
  PictureCache rare;
  theirs.cache = &rare;
  for (int i = 0; i < 4 * raster::kFramesBeforeCopy; ++i) {
    drawImage(target, theirs);
    for (uint64_t k = 0; k <= raster::kFramesApart; ++k) drawNothingMuch();
  }
  EXPECT_EQ(rare.bytes(), 0u);
}

TEST(RasterizerPaths, OnlyGameFramesInARowGiveAPictureACopy) {
  // A background stretched in every frame shown: in game frames one after another (a
  // window), a few apart (a slow window catching up) and far apart (a headless run's
  // screenshots).
  const Image picture = noise(10, 8, 30);
  for (uint64_t apart : {uint64_t(1), uint64_t(4), uint64_t(600)}) {
    PictureCache cache;
    for (int n = 1; n <= raster::kFramesBeforeCopy + 2; ++n) {
      DrawList list;
      list.setFrame(1000 * apart + uint64_t(n) * apart);
      ImageDraw d;
      d.source = &picture;
      d.cache = &cache;
      d.toTarget = Affine::scaling(6, 5);
      list.quad(d);
      Image target(60, 40);
      drawList(target, list);
    }
    EXPECT_EQ(cache.bytes() > 0, apart < 600) << "frames " << apart << " apart";
  }
}

TEST(RasterizerPaths, ResampledCopiesShareOneBudgetLeastRecentlyDrawnGoingFirst) {
  // Each picture stretched over the whole 60 × 40 target: its copy is one target's worth, so
  // the budget holds kCopyBudgetTargets of them.
  constexpr int kW = 60, kH = 40;
  constexpr size_t kCopyBytes = size_t(kW) * kH * sizeof(Pixel);
  constexpr size_t kBudget = size_t(raster::kCopyBudgetTargets) * kCopyBytes;
  constexpr int kPictures = int(raster::kCopyBudgetTargets) + 2;
  std::vector<Image> pictures;
  for (int i = 0; i < kPictures; ++i) pictures.push_back(noise(10, 8, 20 + uint32_t(i)));
  std::vector<PictureCache> caches(size_t(kPictures) + 1);
  Image unrelated(4, 4);
  for (uint64_t i = 0; i <= raster::kFramesApart; ++i) drawImage(unrelated, {});  // none left over

  // One frame (one list) of the pictures `which`, checked against drawing them uncached.
  auto frame = [&](const std::vector<int>& which) {
    DrawList cached, plain;
    for (int i : which) {
      ImageDraw d;
      d.source = &pictures[size_t(i)];
      d.toTarget = Affine::scaling(6, 5);
      d.color = {1, 1, 1, 0.8f};
      plain.quad(d);
      d.cache = &caches[size_t(i)];
      cached.quad(d);
    }
    Image a = noise(kW, kH, 7), b = a;
    drawList(a, cached);
    drawList(b, plain);
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_LE(raster::resampledCopyBytes(), kBudget);
  };
  auto copied = [&] {
    std::vector<int> with;
    for (int i = 0; i < kPictures; ++i)
      if (caches[size_t(i)].bytes() > 0) with.push_back(i);
    return with;
  };
  std::vector<int> all;
  for (int i = 0; i < kPictures; ++i) all.push_back(i);

  // All drawn every frame: the first ones drawn fill the budget and keep it, since a copy
  // drawn in the current frame is never dropped; the rest are drawn scaled.
  for (int f = 0; f < raster::kFramesBeforeCopy + 2; ++f) frame(all);
  std::vector<int> first(all.begin(), all.begin() + raster::kCopyBudgetTargets);
  EXPECT_EQ(copied(), first);
  EXPECT_EQ(raster::resampledCopyBytes(), kBudget);

  // Picture 0 and 1 left out: the last two take their room at once, without waiting for
  // their copies to go stale.
  std::vector<int> rest(all.begin() + 2, all.end());
  frame(rest);
  EXPECT_EQ(copied(), rest);

  // 0 and 1 back, drawn after the rest: 0 takes the room of 2, drawn least recently, and 1
  // finds none while every other copy is drawn every frame.
  std::vector<int> back(all.begin() + 3, all.end());
  back.insert(back.end(), {0, 1});
  for (int f = 0; f < raster::kFramesBeforeCopy; ++f) frame(back);
  std::vector<int> now = {0};
  now.insert(now.end(), all.begin() + 3, all.end());
  EXPECT_EQ(copied(), now);

  // A picture dropped takes its copy's bytes with it.
  const size_t before = raster::resampledCopyBytes();
  caches[0] = PictureCache();
  EXPECT_EQ(raster::resampledCopyBytes(), before - kCopyBytes);

  // A copy larger than the whole budget is never made.
  Image big = noise(10, 8, 40);
  ImageDraw huge;
  huge.source = &big;
  huge.toTarget = Affine::scaling(6.f * kPictures, 5.f * kPictures);
  huge.cache = &caches.back();
  Image target(kW, kH);
  for (int f = 0; f < 2 * raster::kFramesBeforeCopy; ++f) drawImage(target, huge);
  EXPECT_EQ(caches.back().bytes(), 0u);
}
