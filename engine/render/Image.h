#pragma once
// A 32-bit premultiplied RGBA picture in memory, top row first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// One pixel: bytes R, G, B, A in memory order, i.e. r | g << 8 | b << 16 | a << 24 on the
// little-endian machines we run on. Colour channels are premultiplied by alpha.
using Pixel = uint32_t;

constexpr Pixel packPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return Pixel(r) | Pixel(g) << 8 | Pixel(b) << 16 | Pixel(a) << 24;
}
constexpr uint8_t pixelR(Pixel p) { return uint8_t(p); }
constexpr uint8_t pixelG(Pixel p) { return uint8_t(p >> 8); }
constexpr uint8_t pixelB(Pixel p) { return uint8_t(p >> 16); }
constexpr uint8_t pixelA(Pixel p) { return uint8_t(p >> 24); }

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // width * height, row-major, top row first

  Image() = default;
  Image(int w, int h, Pixel fill = 0)
      : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(size_t(width) * size_t(height), fill) {}

  bool empty() const { return width <= 0 || height <= 0; }
  Pixel& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  Pixel at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

}  // namespace eng
