// The rasterizer against two peers drawing the same frame into a CPU buffer: SDL2's own
// software renderer and pixman. The frame is a full-screen opaque background and 60
// alpha-blended sprites of 128x128 from a fixed seed: two thirds unscaled and axis-aligned,
// one sixth scaled, one sixth rotated and scaled, with varied opacity.
//
// Every benchmark draws one frame per repetition, so the median aggregate is the median
// frame time. After the runs a summary prints medians, ratios and how far each peer's frame
// is from ours. `--frames_dir=DIR` also writes the three frames as PNG files.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "engine/render/Rasterizer.h"

using namespace eng;

namespace {

constexpr int kWidth = 1024, kHeight = 768, kSpriteSide = 128, kSprites = 60;
constexpr int kRepetitions = 301;

enum class Kind { Unscaled, Scaled, Rotated };

struct Sprite {
  int picture;
  Kind kind;
  float cx, cy;   // centre in target pixels
  float scale;    // uniform
  float degrees;  // clockwise on screen (y down)
  float opacity;  // 0–1
};

// The sprite's quad: source pixel (u, v) → target pixel.
Affine spriteTransform(const Sprite& s) {
  if (s.kind == Kind::Unscaled)
    return Affine::translation(s.cx - kSpriteSide / 2, s.cy - kSpriteSide / 2);
  const float r = s.degrees * 3.14159265358979f / 180.0f;
  const float cs = std::cos(r) * s.scale, sn = std::sin(r) * s.scale;
  const Affine rotateScale{cs, sn, -sn, cs, 0, 0};
  return Affine::translation(s.cx, s.cy) * rotateScale *
         Affine::translation(-kSpriteSide / 2.0f, -kSpriteSide / 2.0f);
}

// A rounded square with a hole off-centre (so that rotation shows) and, on odd variants,
// a translucent band: opaque body, soft edges, empty corners, as game sprites are.
Image makeSpritePicture(int variant) {
  Image img(kSpriteSide, kSpriteSide);
  const float c = kSpriteSide / 2.0f;
  for (int y = 0; y < kSpriteSide; ++y)
    for (int x = 0; x < kSpriteSide; ++x) {
      const float dx = (x + 0.5f - c) / c, dy = (y + 0.5f - c) / c;
      const float box =
          std::pow(std::pow(std::fabs(dx), 4.0f) + std::pow(std::fabs(dy), 4.0f), 0.25f);
      const float hole = std::hypot(dx - 0.4f, dy + 0.4f);
      float alpha = std::clamp((0.95f - box) * 12.0f, 0.0f, 1.0f) *
                    std::clamp((hole - 0.2f) * 12.0f, 0.0f, 1.0f);
      if (variant % 2 && dy > 0.2f && dy < 0.45f) alpha *= 0.5f;
      const float r = 0.3f + 0.7f * float(x) / kSpriteSide, g = 0.2f + 0.5f * (variant / 3.0f);
      const float b = 0.3f + 0.7f * float(y) / kSpriteSide;
      auto channel = [&](float v) { return uint8_t(std::lround(v * alpha * 255)); };
      img.at(x, y) =
          packPixel(channel(r), channel(g), channel(b), uint8_t(std::lround(alpha * 255)));
    }
  return img;
}

Image makeBackground() {
  Image img(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      img.at(x, y) = packPixel(uint8_t(x * 255 / kWidth), uint8_t(y * 255 / kHeight),
                               uint8_t((x ^ y) & 0x3f) + 96, 255);
  return img;
}

struct Scene {
  Image background = makeBackground();
  std::vector<Image> pictures;
  std::vector<Sprite> sprites;
  double coveredPixels = 0;  // pixels each frame writes, background included

  Scene() {
    for (int i = 0; i < 4; ++i) pictures.push_back(makeSpritePicture(i));
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> cx(0, kWidth), cy(0, kHeight), scale(0.5f, 1.75f),
        angle(0, 360), fade(0.35f, 1.0f);
    for (int i = 0; i < kSprites; ++i) {
      Sprite s{};
      s.picture = int(rng() % pictures.size());
      s.kind = i % 6 < 4 ? Kind::Unscaled : i % 6 == 4 ? Kind::Scaled : Kind::Rotated;
      s.cx = std::floor(cx(rng));
      s.cy = std::floor(cy(rng));
      s.scale = s.kind == Kind::Unscaled ? 1 : scale(rng);
      s.degrees = s.kind == Kind::Rotated ? angle(rng) : 0;
      s.opacity = rng() % 3 == 0 ? 1.0f : fade(rng);
      sprites.push_back(s);
    }
    // Coverage: what a white quad of each sprite would paint on an empty screen.
    coveredPixels = double(kWidth) * kHeight;
    const Image white(kSpriteSide, kSpriteSide, 0xffffffffu);
    for (const Sprite& s : sprites) {
      Image mark(kWidth, kHeight);
      ImageDraw d;
      d.source = &white;
      d.toTarget = spriteTransform(s);
      drawImage(mark, d);
      coveredPixels += double(std::count(mark.pixels.begin(), mark.pixels.end(), 0xffffffffu));
    }
  }
};

const Scene& scene() {
  static const Scene s;
  return s;
}

// ---- ours ----

void drawOurs(Image& target) {
  const Scene& sc = scene();
  ImageDraw bg;
  bg.source = &sc.background;
  drawImage(target, bg);
  for (const Sprite& s : sc.sprites) {
    ImageDraw d;
    d.source = &sc.pictures[size_t(s.picture)];
    d.toTarget = spriteTransform(s);
    d.color.a = s.opacity;
    drawImage(target, d);
  }
}

// ---- SDL2 software renderer ----

struct SdlPeer {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* background = nullptr;
  std::vector<SDL_Texture*> pictures;

  SdlPeer() {
    SDL_SetMainReady();
    SDL_Init(0);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
      std::fprintf(stderr, "SDL: no software renderer: %s\n", SDL_GetError());
      std::exit(1);
    }
    background = texture(scene().background, false);
    SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);  // SDL's best for opaque
    for (const Image& p : scene().pictures) pictures.push_back(texture(p, true));
  }
  ~SdlPeer() {
    for (SDL_Texture* t : pictures) SDL_DestroyTexture(t);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }

  // SDL blends straight alpha, so its textures hold un-premultiplied pixels.
  SDL_Texture* texture(const Image& img, bool blended) {
    std::vector<Pixel> straight(img.pixels.size());
    for (size_t i = 0; i < straight.size(); ++i) {
      const Pixel p = img.pixels[i];
      const uint32_t a = pixelA(p);
      auto un = [&](uint32_t c) { return uint8_t(a ? std::min(255u, (c * 255 + a / 2) / a) : 0); };
      straight[i] = packPixel(un(pixelR(p)), un(pixelG(p)), un(pixelB(p)), uint8_t(a));
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       img.width, img.height);
    SDL_UpdateTexture(t, nullptr, straight.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  }

  void draw(bool geometry) {
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    for (const Sprite& s : scene().sprites) {
      SDL_Texture* t = pictures[size_t(s.picture)];
      const uint8_t alpha = uint8_t(std::lround(s.opacity * 255));
      if (s.kind == Kind::Unscaled) {
        SDL_SetTextureAlphaMod(t, alpha);
        const SDL_Rect dst{int(s.cx) - kSpriteSide / 2, int(s.cy) - kSpriteSide / 2, kSpriteSide,
                           kSpriteSide};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
      } else if (geometry) {
        drawGeometry(t, s, alpha);
      } else {
        SDL_SetTextureAlphaMod(t, alpha);
        const float side = kSpriteSide * s.scale;
        const SDL_FRect dst{s.cx - side / 2, s.cy - side / 2, side, side};
        const SDL_FPoint centre{side / 2, side / 2};
        SDL_RenderCopyExF(renderer, t, nullptr, &dst, s.degrees, &centre, SDL_FLIP_NONE);
      }
    }
    SDL_RenderFlush(renderer);
  }

  void drawGeometry(SDL_Texture* t, const Sprite& s, uint8_t alpha) {
    const Affine m = spriteTransform(s);
    const SDL_Color colour{255, 255, 255, alpha};
    SDL_Vertex v[4];
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = m.apply({corners[i][0] * kSpriteSide, corners[i][1] * kSpriteSide});
      v[i] = {{p.x, p.y}, colour, {corners[i][0], corners[i][1]}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, t, v, 4, indices, 6);
  }

  Image frame() const {
    Image img(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(&img.at(0, y), static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                  kWidth * 4);
    return img;
  }
};

SdlPeer& sdl() {
  static SdlPeer peer;
  return peer;
}

// ---- pixman ----

struct PixmanPeer {
  std::vector<Pixel> buffer = std::vector<Pixel>(size_t(kWidth) * kHeight);
  pixman_image_t* target = nullptr;
  pixman_image_t* background = nullptr;
  std::vector<pixman_image_t*> pictures;
  std::vector<pixman_image_t*> masks;  // one solid opacity mask per sprite, null when opaque

  PixmanPeer() {
    // a8b8g8r8 is R, G, B, A in memory order, premultiplied: our own layout.
    target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, buffer.data(), kWidth * 4);
    // Opaque background as x8b8g8r8: pixman's best (a plain copy).
    background = wrap(scene().background, PIXMAN_x8r8g8b8);
    for (const Image& p : scene().pictures) {
      pictures.push_back(wrap(p, PIXMAN_a8r8g8b8));
      pixman_image_set_filter(pictures.back(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    for (const Sprite& s : scene().sprites) {
      if (s.opacity >= 1) {
        masks.push_back(nullptr);
        continue;
      }
      const pixman_color_t c{0, 0, 0, uint16_t(std::lround(s.opacity * 255) * 257)};
      masks.push_back(pixman_image_create_solid_fill(&c));
    }
  }
  ~PixmanPeer() {
    for (pixman_image_t* m : masks)
      if (m) pixman_image_unref(m);
    for (pixman_image_t* p : pictures) pixman_image_unref(p);
    pixman_image_unref(background);
    pixman_image_unref(target);
  }

  static pixman_image_t* wrap(const Image& img, pixman_format_code_t format) {
    return pixman_image_create_bits(format, img.width, img.height,
                                    const_cast<uint32_t*>(img.pixels.data()), img.width * 4);
  }

  void draw() {
    pixman_image_composite32(PIXMAN_OP_SRC, background, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth,
                             kHeight);
    const std::vector<Sprite>& sprites = scene().sprites;
    for (size_t i = 0; i < sprites.size(); ++i) {
      const Sprite& s = sprites[i];
      pixman_image_t* src = pictures[size_t(s.picture)];
      if (s.kind == Kind::Unscaled) {
        pixman_image_set_transform(src, nullptr);
        pixman_image_composite32(PIXMAN_OP_OVER, src, masks[i], target, 0, 0, 0, 0,
                                 int(s.cx) - kSpriteSide / 2, int(s.cy) - kSpriteSide / 2,
                                 kSpriteSide, kSpriteSide);
        continue;
      }
      // pixman maps destination to source, so it takes the inverse transform.
      const Affine m = spriteTransform(s);
      const Affine inv = m.inverse();
      pixman_f_transform f;
      pixman_f_transform_init_identity(&f);
      f.m[0][0] = inv.a;
      f.m[0][1] = inv.c;
      f.m[0][2] = inv.tx;
      f.m[1][0] = inv.b;
      f.m[1][1] = inv.d;
      f.m[1][2] = inv.ty;
      pixman_transform t;
      pixman_transform_from_pixman_f_transform(&t, &f);
      pixman_image_set_transform(src, &t);
      const Rect box = m.applyToRect(Rect(0, 0, kSpriteSide, kSpriteSide));
      const int x0 = std::max(0, int(std::floor(box.minX())));
      const int y0 = std::max(0, int(std::floor(box.minY())));
      const int x1 = std::min(kWidth, int(std::ceil(box.maxX())));
      const int y1 = std::min(kHeight, int(std::ceil(box.maxY())));
      if (x0 < x1 && y0 < y1)
        pixman_image_composite32(PIXMAN_OP_OVER, src, masks[i], target, x0, y0, 0, 0, x0, y0,
                                 x1 - x0, y1 - y0);
    }
  }

  Image frame() const {
    Image img(kWidth, kHeight);
    img.pixels = buffer;
    return img;
  }
};

PixmanPeer& pixman() {
  static PixmanPeer peer;
  return peer;
}

// ---- timing ----

std::map<std::string, std::vector<double>> g_frameMs;

template <typename Draw>
void timeFrames(benchmark::State& state, const char* name, Draw draw) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    draw();
    const auto t1 = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    g_frameMs[name].push_back(seconds * 1e3);
  }
  state.counters["Mpix/s"] = benchmark::Counter(scene().coveredPixels / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

Image g_ours(kWidth, kHeight);

void BM_Ours(benchmark::State& state) {
  timeFrames(state, "ours", [] { drawOurs(g_ours); });
}
void BM_OursGeneralPathOnly(benchmark::State& state) {
  // The same frame with the fast paths switched off, to show what they buy.
  const Scene& sc = scene();
  timeFrames(state, "ours, general path only", [&] {
    ImageDraw bg;
    bg.source = &sc.background;
    drawImage(g_ours, bg, RasterPath::General);
    for (const Sprite& s : sc.sprites) {
      ImageDraw d;
      d.source = &sc.pictures[size_t(s.picture)];
      d.toTarget = spriteTransform(s);
      d.color.a = s.opacity;
      drawImage(g_ours, d, RasterPath::General);
    }
  });
}
void BM_Sdl2CopyEx(benchmark::State& state) {
  timeFrames(state, "SDL2 RenderCopyEx", [] { sdl().draw(false); });
}
void BM_Sdl2Geometry(benchmark::State& state) {
  timeFrames(state, "SDL2 RenderGeometry", [] { sdl().draw(true); });
}
void BM_Pixman(benchmark::State& state) {
  timeFrames(state, "pixman", [] { pixman().draw(); });
}

#define FRAME_BENCHMARK(fn)           \
  BENCHMARK(fn)                       \
      ->Iterations(1)                 \
      ->Repetitions(kRepetitions)     \
      ->UseManualTime()               \
      ->Unit(benchmark::kMillisecond) \
      ->ReportAggregatesOnly(true)
FRAME_BENCHMARK(BM_Ours);
FRAME_BENCHMARK(BM_OursGeneralPathOnly);
FRAME_BENCHMARK(BM_Sdl2CopyEx);
FRAME_BENCHMARK(BM_Sdl2Geometry);
FRAME_BENCHMARK(BM_Pixman);

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

struct Difference {
  int max = 0;
  double mean = 0;         // per channel, over the whole frame
  double overSixteen = 0;  // share of pixels with a channel off by more than 16
};

Difference compare(const Image& ours, const Image& peer) {
  Difference d;
  double sum = 0;
  size_t far = 0;
  for (size_t i = 0; i < ours.pixels.size(); ++i) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int e =
          std::abs(int((ours.pixels[i] >> shift) & 0xff) - int((peer.pixels[i] >> shift) & 0xff));
      sum += e;
      worst = std::max(worst, e);
    }
    d.max = std::max(d.max, worst);
    far += worst > 16;
  }
  d.mean = sum / (ours.pixels.size() * 4.0);
  d.overSixteen = double(far) / double(ours.pixels.size());
  return d;
}

// Peers differ from us at quad edges (pixman fades the border texels out, we clamp), in
// rounding, and SDL2 samples scaled and rotated sprites nearest-neighbour, which moves sharp
// edges inside them by a pixel. A wrong transform, opacity or blend shows up as a mean of
// several levels and a large share of far pixels.
bool acceptable(const Difference& d) { return d.mean < 2.0 && d.overSixteen < 0.03; }

int summarize(const std::string& framesDir) {
  drawOurs(g_ours);
  sdl().draw(false);
  const Image sdlCopy = sdl().frame();
  sdl().draw(true);
  const Image sdlGeometry = sdl().frame();
  pixman().draw();
  const Image pix = pixman().frame();
  if (!framesDir.empty()) {
    writePng(framesDir + "/frame_ours.png", g_ours);
    writePng(framesDir + "/frame_sdl2_copyex.png", sdlCopy);
    writePng(framesDir + "/frame_sdl2_geometry.png", sdlGeometry);
    writePng(framesDir + "/frame_pixman.png", pix);
  }
  const double ours = median(g_frameMs["ours"]);
  std::printf("\nFrame: %dx%d opaque background + %d sprites of %dx%d, %.2f Mpix covered\n", kWidth,
              kHeight, kSprites, kSpriteSide, kSpriteSide, scene().coveredPixels / 1e6);
  std::printf("%-26s %8s %9s %9s %9s %9s %9s\n", "renderer", "frames", "median ms", "Mpix/s",
              "ours/x", "max diff", "mean diff");
  struct Row {
    const char* name;
    const Image* frame;
  };
  const Row rows[] = {{"ours", nullptr},
                      {"ours, general path only", nullptr},
                      {"SDL2 RenderCopyEx", &sdlCopy},
                      {"SDL2 RenderGeometry", &sdlGeometry},
                      {"pixman", &pix}};
  bool allMatch = true;
  for (const Row& r : rows) {
    const std::vector<double>& ms = g_frameMs[r.name];
    if (ms.empty()) continue;
    const double m = median(ms);
    std::printf("%-26s %8zu %9.3f %9.1f %9.2f", r.name, ms.size(), m,
                scene().coveredPixels / 1e6 / (m / 1e3), ours / m);
    if (r.frame) {
      const Difference d = compare(g_ours, *r.frame);
      allMatch = allMatch && acceptable(d);
      std::printf(" %9d %9.3f  (%.2f%% of pixels off by >16)%s", d.max, d.mean, d.overSixteen * 100,
                  acceptable(d) ? "" : "  MISMATCH");
    }
    std::printf("\n");
  }
  return allMatch ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string framesDir;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--frames_dir=", 13) == 0)
      framesDir = argv[i] + 13;
    else
      args.push_back(argv[i]);
  }
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  scene();  // build the pictures and peers outside any timing
  sdl();
  pixman();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return summarize(framesDir);
}
