/*
 * Draws a few pictures by formula and arranges them into frames of image draws, a workload for
 * timing a rasterizer. Each builder fills its frame's picture store first and then points draws at
 * it; makeFrames gathers the frames and gives each picture a cache slot, and listOf turns one
 * frame into a DrawList. Draws hold plain pointers into the store's vector, so no picture may be
 * added once a draw has been made: growth could move them. Frames hold the store by shared_ptr, so
 * copying a Frame leaves those pointers valid.
 */
#include "bench/RasterFrames.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {

using namespace eng;

namespace {

// A rounded square with a hole off-centre and soft edges: opaque body, empty corners.
Image spritePicture(int side, int variant) {
  Image img(side, side);
  const float c = side / 2.0f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float dx = (x + 0.5f - c) / c, dy = (y + 0.5f - c) / c;
      // The fourth-power norm squares off the circle but keeps round corners: (0.8, 0) measures
      // 0.8 and is opaque, while (0.8, 0.8) measures about 0.951 and is already empty.
      const float box = std::pow(std::pow(std::fabs(dx), 4.0f) + std::pow(std::fabs(dy), 4.0f), 0.25f);
      const float hole = std::hypot(dx - 0.4f, dy + 0.4f);
      // Each factor ramps over 1/12 of the half side, about 1.3 pixels at side 32 and 5.3 at side
      // 128. The body is solid up to 0.867 and gone at 0.95; the hole is empty within 0.2 and
      // closed by 0.283.
      float alpha = std::clamp((0.95f - box) * 12.0f, 0.0f, 1.0f) * std::clamp((hole - 0.2f) * 12.0f, 0.0f, 1.0f);
      if (variant % 2 && dy > 0.2f && dy < 0.45f) alpha *= 0.5f;
      const float r = 0.3f + 0.7f * float(x) / side, g = 0.2f + 0.5f * (variant / 3.0f), b = 0.3f + 0.7f * float(y) / side;
      // Colour is multiplied by alpha before rounding, so the pixels are premultiplied; for
      // variants 0 to 3 no channel exceeds alpha.
      auto channel = [&](float v) { return uint8_t(std::lround(v * alpha * 255)); };
      img.at(x, y) = packPixel(channel(r), channel(g), channel(b), uint8_t(std::lround(alpha * 255)));
    }
  return img;
}

// Blue stays between 96 and 159, and with alpha at 255 throughout the colours need no
// premultiplying.
Image opaquePicture(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = packPixel(uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x ^ y) & 0x3f) + 96, 255);
  return img;
}

// 16 × 6 cells of 12 × 16: glyph-like blobs of coverage in white, premultiplied.
Image glyphAtlas() {
  Image img(16 * 12, 6 * 16);
  std::mt19937 rng(7);
  for (int cell = 0; cell < 96; ++cell) {
    const int cx = (cell % 16) * 12, cy = (cell / 16) * 16;
    for (int stroke = 0; stroke < 3; ++stroke) {
      const float x0 = float(rng() % 10) + 1, y0 = float(rng() % 14) + 1, x1 = float(rng() % 10) + 1, y1 = float(rng() % 14) + 1;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 12; ++x) {
          const float px = x + 0.5f, py = y + 0.5f, vx = x1 - x0, vy = y1 - y0;
          // Projects the pixel centre onto the stroke and clamps to its ends, which rounds the
          // caps. Both ends can fall on the same point; the 1e-3 floor then avoids 0/0 and the
          // stroke becomes a dot.
          const float t = std::clamp(((px - x0) * vx + (py - y0) * vy) / std::max(1e-3f, vx * vx + vy * vy), 0.0f, 1.0f);
          const float d = std::hypot(px - x0 - t * vx, py - y0 - t * vy);
          const uint8_t a = uint8_t(std::clamp((1.6f - d) * 180.0f, 0.0f, 255.0f));
          Pixel& p = img.at(cx + x, cy + y);
          // Strokes that cross keep the larger coverage instead of adding up, so a channel cannot
          // overflow.
          if (a > pixelA(p)) p = packPixel(a, a, a, a);
        }
    }
  }
  return img;
}

ImageDraw drawOf(const FramePictures& p, size_t picture) {
  ImageDraw d;
  d.source = &p.images[picture];
  return d;
}

// The picture's middle goes to the origin first, so that scaling and turning happen about it, and
// only then to (cx, cy).
Affine centred(float cx, float cy, float scale, float degrees, float w, float h) {
  return Affine::translation(cx, cy) * Affine::rotation(-degrees) * Affine::scaling(scale, scale) *
         Affine::translation(-w / 2, -h / 2);
}

Frame sprites(int W, int H) {
  Frame f{"400 sprites 32x32, opacity", W, H, std::make_shared<FramePictures>(), {}};
  for (int v = 0; v < 4; ++v) f.pictures->add(spritePicture(32, v));
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> fade(0.35f, 1.0f);
  for (int i = 0; i < 400; ++i) {
    ImageDraw d = drawOf(*f.pictures, rng() % 4);
    // Sprites may hang over the edges: at W = 1024 the left side runs from -8 to 999, so 32 pixels
    // can end at 1031. W and H must be above 16, or the modulus is zero or wraps to a huge number.
    d.toTarget = Affine::translation(float(rng() % uint32_t(W - 16)) - 8, float(rng() % uint32_t(H - 16)) - 8);
    d.color.a = fade(rng);
    f.draws.push_back(d);
  }
  return f;
}

Frame glyphs(int W, int H, bool tinted) {
  Frame f{tinted ? "2000 glyphs 12x16, tinted" : "2000 glyphs 12x16", W, H, std::make_shared<FramePictures>(), {}};
  f.pictures->add(glyphAtlas());
  std::mt19937 rng(13);
  // At 1024x768 this gives 91 glyphs a line and 22 lines, 34 pixels apart. The + 1 makes room for
  // a part-filled last line and keeps the divisor below from being zero.
  const int perLine = std::max(1, (W - 20) / 11), lines = 2000 / perLine + 1;
  const float lineStep = std::max(1.0f, float(H - 20) / float(lines));
  for (int i = 0; i < 2000; ++i) {
    const int cell = int(rng() % 96);
    ImageDraw d = drawOf(*f.pictures, 0);
    d.sourceRect = {float(cell % 16 * 12), float(cell / 16 * 16), 12, 16};
    // Steps of 11 overlap the 12-wide cells by one pixel. The floor keeps y whole, as x already
    // is, so glyphs sit on whole pixels.
    d.toTarget = Affine::translation(float(10 + (i % perLine) * 11), std::floor(10 + float(i / perLine) * lineStep));
    if (tinted) d.color = {0.95f, 0.6f, 0.3f, 1};
    f.draws.push_back(d);
  }
  return f;
}

Frame stretched(int W, int H) {
  Frame f{"opaque 1024x768 stretched to fill", W, H, std::make_shared<FramePictures>(), {}, false};
  f.pictures->add(opaquePicture(1024, 768));
  ImageDraw d = drawOf(*f.pictures, 0);
  // The scales differ per axis, so the picture fills the target whatever its shape; that is why
  // this frame can go without a clear.
  d.toTarget = Affine::scaling(W / 1024.0f, H / 768.0f);
  f.draws.push_back(d);
  return f;
}

Frame mixed(int W, int H) {
  Frame f{"1280x720 background + 60 sprites 128x128", W, H, std::make_shared<FramePictures>(), {}, false};
  f.pictures->add(opaquePicture(1280, 720));
  for (int v = 0; v < 4; ++v) f.pictures->add(spritePicture(128, v));
  ImageDraw bg = drawOf(*f.pictures, 0);
  bg.toTarget = Affine::scaling(W / 1280.0f, H / 720.0f);
  f.draws.push_back(bg);
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> scale(0.5f, 1.75f), angle(0, 360), fade(0.35f, 1.0f);
  for (int i = 0; i < 60; ++i) {
    ImageDraw d = drawOf(*f.pictures, 1 + rng() % 4);
    const float cx = std::floor(float(rng() % uint32_t(W))), cy = std::floor(float(rng() % uint32_t(H)));
    const int kind = i % 6;
    // Of every six sprites four are plain copies at whole pixels, one is scaled, and one is scaled
    // and turned: 40, 10 and 10 of the 60.
    d.toTarget = kind < 4 ? Affine::translation(cx - 64, cy - 64)
                          : centred(cx, cy, scale(rng), kind == 5 ? angle(rng) : 0, 128, 128);
    d.color.a = rng() % 3 == 0 ? 1.0f : fade(rng);
    f.draws.push_back(d);
  }
  return f;
}

Frame rotated(int W, int H) {
  Frame f{"one picture rotated 15 deg, scaled 1.3", W, H, std::make_shared<FramePictures>(), {}};
  f.pictures->add(opaquePicture(W * 2 / 3, H * 2 / 3));
  ImageDraw d = drawOf(*f.pictures, 0);
  // The picture spans about 0.87 of the target (682 * 1.3 = 887 of 1024) and is turned, so corners
  // stay bare and the frame keeps its clear.
  d.toTarget = centred(W / 2.0f, H / 2.0f, 1.3f, 15, float(W * 2 / 3), float(H * 2 / 3));
  f.draws.push_back(d);
  return f;
}

}  // namespace

std::vector<Frame> makeFrames(int width, int height) {
  std::vector<Frame> frames = {sprites(width, height), glyphs(width, height, false), glyphs(width, height, true),
                               stretched(width, height), mixed(width, height), rotated(width, height)};
  // Runs after the builders have added their pictures, so caches[i] belongs to images[i], which
  // listOf relies on.
  for (Frame& f : frames) f.pictures->caches.resize(f.pictures->images.size());
  return frames;
}

DrawList listOf(const Frame& frame, bool withCaches) {
  DrawList list;
  if (frame.clears) list.clear({0, 0, 0, 1});
  for (ImageDraw d : frame.draws) {
    // The source pointer is turned back into its index, which holds only while it points into this
    // same images vector.
    const size_t picture = size_t(d.source - frame.pictures->images.data());
    d.cache = withCaches ? &frame.pictures->caches[picture] : nullptr;
    list.quad(d);
  }
  return list;
}

}  // namespace bench
