/*
 * Paints flat shapes and text into a premultiplied eng::Image and derives repeatable colours from
 * names. The shape methods clip their box to whole pixels with spanOf and give blend a coverage
 * for each pixel; blend does the source-over sum and drops pixels outside the image. fill and
 * clearRect write pixels directly instead. drawLabel sits on top: it fits the text unwrapped and
 * wrapped, keeps the better one and paints it through drawCoverage.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

uint32_t hashName(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a: stable across runs and machines
  for (char ch : name) {
    h ^= uint8_t(ch);
    h *= 16777619u;
  }
  return h;
}

Rgba colourFromHsv(float hueDegrees, float saturation, float value, uint8_t alpha) {
  // The inner fmod keeps the sign, so 360 is added and the remainder taken again: -30 becomes 330,
  // then 5.5, which the switch handles as sector 5.
  const float h = std::fmod(std::fmod(hueDegrees, 360.f) + 360.f, 360.f) / 60.f;
  const float c = value * saturation;
  // x is the channel that ramps up or down within the sector; at hue 30, h is 0.5 and x is half of
  // c. m is added to all three channels later to reach the wanted value.
  const float x = c * (1 - std::fabs(std::fmod(h, 2.f) - 1));
  const float m = value - c;
  float r = 0, g = 0, b = 0;
  switch (int(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  const auto byte = [&](float v) { return uint8_t(std::clamp(std::lround((v + m) * 255), 0L, 255L)); };
  return {byte(r), byte(g), byte(b), alpha};
}

Rgba colourForName(std::string_view name) {
  const uint32_t h = hashName(name);
  const float hue = float(h % 360);
  // Saturation comes out as 0.45 to 0.84 and value as 0.60 to 0.94, so no name gives a grey or
  // near-black colour.
  const float saturation = 0.45f + float((h >> 9) % 40) / 100.f;
  const float value = 0.6f + float((h >> 17) % 35) / 100.f;
  return colourFromHsv(hue, saturation, value);
}

Rgba shade(Rgba c, float factor) {
  const auto one = [&](uint8_t v) {
    // Above 1 the factor closes part of the gap to 255: 100 at 1.5 gives 100 + 155 * 0.5, rounded
    // to 178. At 2 every channel is white, and the clamp holds anything beyond.
    const float f = factor <= 1 ? v * factor : v + (255 - v) * (factor - 1);
    return uint8_t(std::clamp(std::lround(f), 0L, 255L));
  };
  return {one(c.r), one(c.g), one(c.b), c.a};
}

Rgba withAlpha(Rgba c, uint8_t a) { return {c.r, c.g, c.b, a}; }

Rgba textColourOn(Rgba background) {
  // Weighted by how bright each primary looks: pure green scores about 150 and gets dark text,
  // pure red about 76 and gets light text.
  const float luma = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
  return luma > 140 ? Rgba{20, 20, 20, 255} : Rgba{250, 250, 250, 255};
}

Canvas::Canvas(int width, int height) : image_(width, height, 0) {}

void Canvas::fill(Rgba c) {
  // The image stores premultiplied pixels, so straight colour is scaled by its alpha first: 200 at
  // alpha 128 is stored as 100.
  const float a = c.a / 255.f;
  const eng::Pixel p = eng::packPixel(uint8_t(std::lround(c.r * a)), uint8_t(std::lround(c.g * a)),
                                      uint8_t(std::lround(c.b * a)), c.a);
  std::fill(image_.pixels.begin(), image_.pixels.end(), p);
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width() || y >= height() || coverage <= 0) return;
  // The source is straight and the destination already premultiplied, so only the source is
  // multiplied by sa. Alpha goes through the same formula with 255 as its source: opaque white at
  // coverage 0.5 over an empty pixel gives 128 in all four channels.
  const float sa = c.a / 255.f * std::min(coverage, 1.f);
  eng::Pixel& d = image_.at(x, y);
  const float inv = 1 - sa;
  const auto mix = [&](float src, uint8_t dst) {
    return uint8_t(std::clamp(std::lround(src * sa + dst * inv), 0L, 255L));
  };
  d = eng::packPixel(mix(c.r, eng::pixelR(d)), mix(c.g, eng::pixelG(d)), mix(c.b, eng::pixelB(d)),
                     mix(255, eng::pixelA(d)));
}

namespace {
struct PixelSpan {
  int x0, y0, x1, y1;  // half-open
};
// Rounds outwards to every pixel the box touches: x 1.5 with width 2 spans columns 1 to 3. A box
// wholly off the canvas gives a start at or past its end, so the callers' loops don't run.
PixelSpan spanOf(Box b, int w, int h) {
  return {std::max(0, int(std::floor(b.x))), std::max(0, int(std::floor(b.y))),
          std::min(w, int(std::ceil(b.x + b.w))), std::min(h, int(std::ceil(b.y + b.h)))};
}
// Coverage of pixel (px, py) by an ellipse inscribed in `b`, anti-aliased over about a pixel.
float ellipseCoverage(Box b, float px, float py) {
  const float rx = b.w / 2, ry = b.h / 2;
  // An inner ellipse inset to nothing covers nothing, so a ring thicker than its radius becomes a
  // filled ellipse.
  if (rx <= 0 || ry <= 0) return 0;
  const float dx = (px + 0.5f - b.cx()) / rx, dy = (py + 0.5f - b.cy()) / ry;
  // Turns the distance from the rim, measured in radii, into approximate pixels using the smaller
  // radius. On the rim d is 0 and coverage 0.5; half a pixel inside it reaches 1.
  const float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
  return std::clamp(0.5f - d, 0.f, 1.f);
}
}  // namespace

void Canvas::fillRect(Box box, Rgba c) {
  const PixelSpan s = spanOf(box, width(), height());
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) blend(x, y, c, 1);
}

void Canvas::fillEllipse(Box box, Rgba c) {
  const PixelSpan s = spanOf(box, width(), height());
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) blend(x, y, c, ellipseCoverage(box, float(x), float(y)));
}

void Canvas::fillRing(Box outer, float thickness, Rgba c) {
  const Box inner = outer.inset(thickness);
  const PixelSpan s = spanOf(outer, width(), height());
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) {
      const float cov = ellipseCoverage(outer, float(x), float(y)) -
                        ellipseCoverage(inner, float(x), float(y));
      blend(x, y, c, cov);
    }
}

void Canvas::strokeRect(Box box, float t, Rgba c) {
  fillRect({box.x, box.y, box.w, t}, c);
  fillRect({box.x, box.y + box.h - t, box.w, t}, c);
  // The side bars leave out the rows of the top and bottom bars, so with whole-pixel boxes a
  // translucent colour is not blended twice at the corners.
  fillRect({box.x, box.y + t, t, box.h - 2 * t}, c);
  fillRect({box.x + box.w - t, box.y + t, t, box.h - 2 * t}, c);
}

void Canvas::clearRect(Box box) {
  const PixelSpan s = spanOf(box, width(), height());
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) image_.at(x, y) = 0;
}

void Canvas::fillSoftDot(Box box, float solidFraction, Rgba c) {
  const PixelSpan s = spanOf(box, width(), height());
  const float rx = box.w / 2, ry = box.h / 2;
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) {
      const float dx = (x + 0.5f - box.cx()) / rx, dy = (y + 0.5f - box.cy()) / ry;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Past this line r is below 1, so a solidFraction of 1 takes the first branch below and the
      // division by zero is never reached.
      if (r >= 1) continue;
      const float t = r <= solidFraction ? 1.f : (1 - r) / (1 - solidFraction);
      blend(x, y, c, t * t * (3 - 2 * t));  // smoothstep: no visible rim
    }
}

void Canvas::drawCoverage(const eng::Image& coverage, int x0, int y0, Rgba c) {
  for (int y = 0; y < coverage.height; ++y)
    for (int x = 0; x < coverage.width; ++x) {
      const uint8_t a = eng::pixelA(coverage.at(x, y));
      if (a) blend(x0 + x, y0 + y, c, a / 255.f);
    }
}

namespace {
// The name split once near its middle at '_' or ' ', or nothing when it has no such place.
std::string wrapOnce(std::string_view text) {
  size_t best = std::string_view::npos;
  // The first and last characters are skipped so that neither line ends up empty. "btn_play_now"
  // has breaks at 3 and 8 around a middle of 6; 8 is nearer, giving "btn_play_" and "now". On a
  // tie the earlier break stays.
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != '_' && text[i] != ' ' && text[i] != '/') continue;
    const auto off = [&](size_t k) { return k > text.size() / 2 ? k - text.size() / 2 : text.size() / 2 - k; };
    if (best == std::string_view::npos || off(i) < off(best)) best = i;
  }
  if (best == std::string_view::npos) return {};
  const size_t keep = text[best] == ' ' ? best : best + 1;  // keep '_' and '/' visible
  std::string out(text.substr(0, keep));
  out += '\n';
  out += text.substr(best + 1);
  return out;
}

struct FittedText {
  eng::Image picture;
  float size = 0;
};

FittedText fit(const eng::Font& font, const std::string& text, Box area, float maxSize) {
  const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
  float size = std::min(maxSize, area.h / float(lines) * 0.85f);
  for (int attempt = 0; attempt < 8 && size >= 5; ++attempt) {
    eng::Image picture = font.render(text, size, eng::TextAlign::Center);
    if (picture.empty()) return {};
    const float scale = std::min(area.w / float(picture.width), area.h / float(picture.height));
    if (scale >= 1) return {std::move(picture), size};
    // The 0.95 cap forces real progress when the picture is only slightly too big. A picture twice
    // as wide as the area at size 28 is retried at 14; below size 5, or after eight tries, the
    // caller gets an empty picture.
    size = std::floor(size * std::min(scale, 0.95f));
  }
  return {};
}
}  // namespace

void drawLabel(Canvas& canvas, const eng::Font* font, std::string_view text, Box area, Rgba c,
               float maxPixelSize) {
  if (!font || text.empty() || area.w < 4 || area.h < 4) return;
  FittedText best = fit(*font, std::string(text), area, maxPixelSize);
  const std::string wrapped = wrapOnce(text);
  if (!wrapped.empty()) {
    FittedText two = fit(*font, wrapped, area, maxPixelSize);
    // Wrapping must gain more than 15% in size to be worth it. If the unwrapped text didn't fit,
    // its size is 0 and any wrapped fit wins.
    if (two.size > best.size * 1.15f) best = std::move(two);
  }
  if (best.picture.empty()) return;
  const int x = int(std::lround(area.cx() - best.picture.width / 2.f));
  const int y = int(std::lround(area.cy() - best.picture.height / 2.f));
  canvas.drawCoverage(best.picture, x, y, c);
}

std::string labelFor(std::string_view fileName) {
  const size_t slash = fileName.rfind('/');
  const size_t dot = fileName.rfind('.');
  // A dot counts only after the last slash, so "ui/play.png" becomes "ui/play" while "v1.2/play"
  // stays whole.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
    return std::string(fileName.substr(0, dot));
  return std::string(fileName);
}

}  // namespace assetgen
