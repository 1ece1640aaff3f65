/*
 * Draws a folder's pictures as thumbnails on white pages. readPictures lists and decodes the PNGs
 * in name order, layOutSheets cuts that list into pages and places the cells, and the drawing
 * helpers write into the page they are handed. The checkerboard replaces the page's pixels while
 * picture and text blend over them, so the order is white page, checkerboard, picture.
 * pageFileName takes no part in the drawing and only turns a page number into a path.
 */
#include "tools/pack/ContactSheet.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/render/Png.h"

namespace fs = std::filesystem;

namespace pack {
namespace {

constexpr int kLabelSize = 12;
constexpr int kLabelLines = 2;
constexpr int kMargin = 6;

// Source over destination, both premultiplied.
eng::Pixel over(eng::Pixel src, eng::Pixel dst) {
  const unsigned inverse = 255 - eng::pixelA(src);
  // Adding 127 before the division rounds to the nearest value: s = 100 and d = 200 under alpha
  // 128 give inverse 127, (25400 + 127) / 255 = 100, so 200. The min keeps a sum above 255 from
  // wrapping in uint8_t.
  auto mix = [&](uint8_t s, uint8_t d) { return uint8_t(std::min(255u, s + (d * inverse + 127) / 255)); };
  return eng::packPixel(mix(eng::pixelR(src), eng::pixelR(dst)), mix(eng::pixelG(src), eng::pixelG(dst)),
                        mix(eng::pixelB(src), eng::pixelB(dst)), mix(eng::pixelA(src), eng::pixelA(dst)));
}

void fillCheckerboard(eng::Image& page, int x0, int y0, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The 8-pixel squares count from the thumbnail's own corner: x = 8, y = 0 gives the light
      // 204, x = 8, y = 8 the dark 153.
      const uint8_t v = ((x / 8 + y / 8) % 2) ? 204 : 153;
      page.at(x0 + x, y0 + y) = eng::packPixel(v, v, v, 255);
    }
}

// The picture scaled down (never up) to fit w × h, centred in that box at (x0, y0).
void drawThumbnail(eng::Image& page, const eng::Image& picture, int x0, int y0, int w, int h) {
  // A 400 x 80 picture in a 100 x 100 box gets scale 0.25, becomes 100 x 20 and starts 40 pixels
  // below the box's top.
  const double scale = std::min({1.0, double(w) / picture.width, double(h) / picture.height});
  // At least one pixel a side, so that a 2000 x 2 picture at scale 0.05 still shows as a line.
  const int tw = std::max(1, int(picture.width * scale)), th = std::max(1, int(picture.height * scale));
  const int left = x0 + (w - tw) / 2, top = y0 + (h - th) / 2;
  fillCheckerboard(page, left, top, tw, th);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      // The half samples under the middle of the target pixel: at scale 0.25, x = 0 reads column 2
      // and x = 1 column 6. The min matters when a side was raised to one pixel: a height of 2 at
      // scale 0.05 would otherwise read row 10.
      const int sx = std::min(picture.width - 1, int((x + 0.5) / scale));
      const int sy = std::min(picture.height - 1, int((y + 0.5) / scale));
      page.at(left + x, top + y) = over(picture.at(sx, sy), page.at(left + x, top + y));
    }
}

// Dark text from the font's coverage picture, clipped to the page and to `maxWidth`.
void drawText(eng::Image& page, const eng::Font& font, const std::string& text, int x0, int y0, int maxWidth) {
  const eng::Image coverage = font.render(text, kLabelSize);
  for (int y = 0; y < coverage.height && y0 + y < page.height; ++y)
    for (int x = 0; x < std::min(coverage.width, maxWidth) && x0 + x < page.width; ++x) {
      // Black is already premultiplied at every alpha, so the coverage can go straight into the
      // alpha that over() expects.
      const eng::Pixel ink = eng::packPixel(0, 0, 0, eng::pixelA(coverage.at(x, y)));
      page.at(x0 + x, y0 + y) = over(ink, page.at(x0 + x, y0 + y));
    }
}

void drawCell(eng::Image& page, const SheetPicture& p, const eng::Font* font, int x0, int y0, const SheetLayout& layout) {
  // Without a font the label lines take no height, and the picture's box grows into their room.
  const int lineHeight = font ? int(font->lineHeight(kLabelSize)) + 1 : 0;
  const int boxW = layout.cellWidth - 2 * kMargin;
  // With the default 200 x 190 cell and a line height of 15, the box is 188 x 148.
  const int boxH = layout.cellHeight - 2 * kMargin - kLabelLines * lineHeight;
  // drawThumbnail reads at least one pixel of the picture, so an empty one must not reach it; its
  // box stays white.
  if (!p.image.empty()) drawThumbnail(page, p.image, x0 + kMargin, y0 + kMargin, boxW, boxH);
  if (!font) return;
  const std::string size = p.image.empty() ? "does not decode"
                                           : eng::formatString("%d x %d", p.image.width, p.image.height);
  const int textY = y0 + layout.cellHeight - kMargin - kLabelLines * lineHeight;
  drawText(page, *font, p.name, x0 + kMargin, textY, boxW);
  drawText(page, *font, size, x0 + kMargin, textY + lineHeight, boxW);
}

}  // namespace

std::vector<eng::Image> layOutSheets(const std::vector<SheetPicture>& pictures, const eng::Font* font,
                                     const SheetLayout& layout) {
  // Columns and rows must be above zero: their product is the loop's step, and columns is a
  // divisor below.
  const size_t perPage = size_t(layout.columns * layout.rows);
  std::vector<eng::Image> pages;
  for (size_t first = 0; first < pictures.size(); first += perPage) {
    const size_t count = std::min(perPage, pictures.size() - first);
    // Rounded up, so the last page is only as tall as it needs: 50 pictures at 8 x 6 leave 2 for
    // the second page, (2 + 7) / 8 = 1 row.
    const int rows = int((count + size_t(layout.columns) - 1) / size_t(layout.columns));
    eng::Image page(layout.columns * layout.cellWidth, rows * layout.cellHeight, eng::packPixel(255, 255, 255, 255));
    for (size_t i = 0; i < count; ++i)
      drawCell(page, pictures[first + i], font, int(i % size_t(layout.columns)) * layout.cellWidth,
               int(i / size_t(layout.columns)) * layout.cellHeight, layout);
    pages.push_back(std::move(page));
  }
  return pages;
}

std::string pageFileName(const std::string& out, int page, int pages) {
  if (pages <= 1) return out;
  const fs::path path(out);
  return (path.parent_path() / (path.stem().string() + "-" + std::to_string(page) + path.extension().string())).string();
}

std::vector<SheetPicture> readPictures(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".png") names.push_back(fs::relative(it->path(), dir).generic_string());
  // The directory walk has no fixed order; sorting makes the sheet the same on each run.
  std::sort(names.begin(), names.end());
  const eng::AssetPaths assets(dir);
  std::vector<SheetPicture> pictures;
  for (const std::string& name : names) {
    const auto bytes = assets.readBytes(name);
    std::string error;
    // A file that cannot be read or decoded stays in the list with an empty image, so it still
    // gets its cell.
    pictures.push_back({name, bytes ? eng::decodePng(*bytes, &error) : eng::Image()});
  }
  return pictures;
}

}  // namespace pack
