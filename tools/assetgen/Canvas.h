#pragma once
// A small painter over eng::Image for placeholder art: flat shapes, borders and labels.
// Coordinates are pixels with the origin at the top-left corner and y down (image rows),
// unlike the game's points; callers convert design points with `rowFromBottom`.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/render/Image.h"

namespace assetgen {

// A colour with straight (not premultiplied) alpha.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A stable, fairly saturated colour derived from a hash of `name`.
Rgba colourForName(std::string_view name);
// A colour from hue (degrees), saturation and value (0-1).
Rgba colourFromHsv(float hueDegrees, float saturation, float value, uint8_t alpha = 255);
// `factor` < 1 darkens towards black, > 1 lightens towards white; alpha is kept.
Rgba shade(Rgba c, float factor);
Rgba withAlpha(Rgba c, uint8_t a);
// Black or white, whichever reads better on `background`.
Rgba textColourOn(Rgba background);
uint32_t hashName(std::string_view name);

// A pixel rectangle: left, top, width, height.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  float cx() const { return x + w / 2; }
  float cy() const { return y + h / 2; }
  Box inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const eng::Image& image() const { return image_; }
  eng::Image takeImage() { return std::move(image_); }

  // Replaces every pixel (no blending).
  void fill(Rgba c);
  // Source-over blending of flat shapes; edges of ellipses are anti-aliased.
  void fillRect(Box box, Rgba c);
  void fillEllipse(Box box, Rgba c);
  void fillRing(Box outer, float thickness, Rgba c);
  // A rectangular outline of `thickness` pixels just inside `box`.
  void strokeRect(Box box, float thickness, Rgba c);
  // Makes the pixels of `box` fully transparent (no blending).
  void clearRect(Box box);
  // Radial alpha: opaque up to `solidFraction` of the radius, fading to 0 at the edge.
  void fillSoftDot(Box box, float solidFraction, Rgba c);
  // A blend of `c` using `coverage`'s alpha (a white coverage picture from eng::Font), with
  // its top-left corner at (x, y).
  void drawCoverage(const eng::Image& coverage, int x, int y, Rgba c);

  // Converts a y measured upwards from the picture's bottom edge into a row.
  float rowFromBottom(float y) const { return float(height()) - y; }

 private:
  void blend(int x, int y, Rgba c, float coverage);
  eng::Image image_;
};

// Draws `text` as large as fits inside `area` (at most `maxPixelSize`), centred; a long
// name may wrap once at an underscore or blank. Does nothing without a font or room.
void drawLabel(Canvas& canvas, const eng::Font* font, std::string_view text, Box area, Rgba c,
               float maxPixelSize = 28);

// The label text for a file name: the name without its extension.
std::string labelFor(std::string_view fileName);

}  // namespace assetgen
