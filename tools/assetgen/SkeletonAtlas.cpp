/*
 * Builds a rig's atlas in three stages: paint, pack and describe. paintRegions draws one
 * placeholder per attachment name, trims or turns it, and records its size and offsets. packPage
 * sorts the pieces, tries page widths through shelfPack and leaves the winning positions in the
 * regions. buildAtlas copies the stored pixels to those positions and writes the text last,
 * because the text reads the finished page size and region list.
 */
#include "tools/assetgen/SkeletonAtlas.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"

namespace assetgen {
namespace {

// Clear pixels between regions and along the page edge, so linear filtering does not blend a
// neighbour into a region's border.
constexpr int kPadding = 2;

// Paints one region's placeholder at its page size.
eng::Image paintRegion(const Attachment& a, int w, int h, const eng::Font* font) {
  Canvas c(w, h);
  const Box full{0, 0, float(w), float(h)};
  const Rgba dark = shade(a.colour, 0.55f);
  switch (a.look) {
    case RegionLook::Plain:
      c.fill(a.colour);
      c.strokeRect(full, 2, dark);
      drawLabel(c, font, a.name, full.inset(3), textColourOn(a.colour), 22);
      break;
    case RegionLook::EarPair: {  // one drop at each ear, nothing between them
      // 16 skeleton points converted to page pixels, but at most a quarter of the picture: with w
      // and a.width both 94 this is min(16, 23.5) = 16.
      const float dw = std::min(16.f * float(w) / a.width, float(w) / 4);
      // The label is the last character of the name ("earing3" gives "3"), so the name must not be
      // empty.
      const std::string number(1, a.name.back());
      for (float x : {0.f, float(w) - dw}) {
        const Box drop{x, 0, dw, float(h)};
        c.fillEllipse(drop, a.colour);
        c.fillRing(drop, 1.5f, dark);
        drawLabel(c, font, number, drop.inset(2), textColourOn(a.colour), 12);
      }
      break;
    }
    case RegionLook::Eyes:
      // Two circles as wide as the picture is high, flush with its ends: a 48 × 16 picture has
      // them at x = 0 and x = 32.
      for (float x : {0.f, float(w - h)}) c.fillEllipse({x, 0, float(h), float(h)}, a.colour);
      break;
    case RegionLook::EyesClosed:
      for (float x : {0.f, float(w) - h * 1.2f}) c.fillRect({x, h * 0.4f, h * 1.2f, std::max(1.f, h * 0.25f)}, a.colour);
      break;
    case RegionLook::Mouth:
      c.fillEllipse(full, a.colour);
      break;
    case RegionLook::Smile:  // the lower half of an ellipse centred on the top edge
      c.fillEllipse({0, -float(h), float(w), 2.f * h}, a.colour);
      break;
    case RegionLook::Blush: {  // two cheeks inside uneven see-through margins (trimmed)
      const float cw = float(w) * 0.3f;
      // The margins are 3 left, 5 right, 2 top and 4 bottom, so swapped sides would show in the
      // trimmed offsets.
      const Box inner{3, 2, float(w) - 8, float(h) - 6};
      c.fillEllipse({inner.x, inner.y, cw, inner.h}, a.colour);
      c.fillEllipse({inner.x + inner.w - cw, inner.y, cw, inner.h}, a.colour);
      break;
    }
  }
  return c.takeImage();
}

struct Bounds {
  int x0, y0, x1, y1;  // half-open, from the top-left
};
Bounds opaqueBounds(const eng::Image& img) {
  // Starts inside out, so the first visible pixel sets all four edges, and a picture without one
  // ends with x1 <= x0.
  Bounds b{img.width, img.height, 0, 0};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (eng::pixelA(img.at(x, y))) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
  if (b.x1 <= b.x0) return {0, 0, img.width, img.height};  // nothing visible: keep it whole
  return b;
}

eng::Image crop(const eng::Image& img, Bounds b) {
  eng::Image out(b.x1 - b.x0, b.y1 - b.y0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.at(x, y) = img.at(b.x0 + x, b.y0 + y);
  return out;
}

// Turns a picture 90 degrees counter-clockwise: the top edge becomes the left edge.
eng::Image rotateCcw(const eng::Image& img) {
  // Pixel (x, y) moves to (y, width - 1 - x). In a picture 2 wide and 3 high, the top right pixel
  // (1, 0) lands at (0, 0) of the 3 × 2 result.
  eng::Image out(img.height, img.width);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) out.at(y, img.width - 1 - x) = img.at(x, y);
  return out;
}

// A region with its pixels. When rotated, the stored picture has its sides swapped against
// region.width and region.height, so packing and copying must go by the stored size.
struct Packed {
  AtlasRegion region;
  eng::Image stored;  // as it lies on the page
};

// Rounds up to a power of two, with 16 as the minimum: 4 gives 16, 100 gives 128 and 128 stays.
int nextPowerOfTwo(int v) {
  int p = 16;
  while (p < v) p *= 2;
  return p;
}

// Shelf packing at page width `width`; returns the height used, or -1 if a region is wider.
int shelfPack(std::vector<Packed>& items, int width) {
  int x = kPadding, y = kPadding, shelf = 0;
  for (Packed& p : items) {
    const int w = p.stored.width, h = p.stored.height;
    if (w + 2 * kPadding > width) return -1;
    // At page width 64 a first region 30 wide moves x from 2 to 34. A second one would need 34 +
    // 30 + 2 = 66, so it opens a new shelf below the tallest region of this one.
    if (x + w + kPadding > width) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    p.region.x = x;
    p.region.y = y;
    x += w + kPadding;
    shelf = std::max(shelf, h);
  }
  return y + shelf + kPadding;
}

std::vector<Packed> paintRegions(const Rig& rig, const eng::Font* font) {
  std::vector<Packed> items;
  std::set<std::string> seen;
  for (const Slot& s : rig.slots)
    for (const Attachment& a : s.attachments) {
      // Regions are found by name, so a name used again shares the picture painted for its first
      // attachment.
      if (!seen.insert(a.name).second) continue;
      // A tiny region could round to 0 pixels; at least one is kept on each side.
      const int w = std::max(1, int(std::lround(a.width * rig.atlasScale)));
      const int h = std::max(1, int(std::lround(a.height * rig.atlasScale)));
      eng::Image picture = paintRegion(a, w, h, font);
      Packed p;
      p.region.name = a.name;
      p.region.origWidth = w;
      p.region.origHeight = h;
      const Bounds b = opaqueBounds(picture);
      const bool trimmed = b.x0 > 0 || b.y0 > 0 || b.x1 < w || b.y1 < h;
      if (trimmed) {
        p.stored = crop(picture, b);
        p.region.offsetX = b.x0;
        // Rows count from the top but the offset counts from the bottom: with h = 21 and b.y1 =
        // 17, 4 rows were cut off below.
        p.region.offsetY = h - b.y1;
      } else {
        p.stored = std::move(picture);
      }
      // Taken before the turn below, because the region records its unrotated size.
      p.region.width = p.stored.width;
      p.region.height = p.stored.height;
      // Tall limbs lie on their side, which packs better and exercises rotated regions.
      if (!trimmed && h > 2 * w && h >= 60) {
        // A 37 × 229 leg is stored as 229 × 37. Trimmed pictures stay upright, so a region never
        // has both offsets and rotation.
        p.stored = rotateCcw(p.stored);
        p.region.rotated = true;
      }
      items.push_back(std::move(p));
    }
  return items;
}

void packPage(std::vector<Packed>& items, int& pageW, int& pageH) {
  // Tallest first, so regions sharing a shelf are close in height and little space is lost. The
  // stable sort keeps slot order among equals.
  std::stable_sort(items.begin(), items.end(),
                   [](const Packed& a, const Packed& b) { return a.stored.height > b.stored.height; });
  // The smallest power-of-two page; among equal areas the squarest one.
  long bestArea = -1;
  int bestSide = 0;
  for (int width = 64; width <= 4096; width *= 2) {
    const int used = shelfPack(items, width);
    if (used < 0) continue;
    const int height = nextPowerOfTwo(used);
    const long area = long(width) * height;
    const int side = std::max(width, height);
    // 64 × 256 and 128 × 128 have the same area, and the second wins by its shorter long side. On
    // a full tie the narrower page, tried first, stays.
    if (bestArea < 0 || area < bestArea || (area == bestArea && side < bestSide)) {
      bestArea = area;
      bestSide = side;
      pageW = width;
      pageH = height;
    }
  }
  // Each trial overwrites the positions of the one before.
  shelfPack(items, pageW);  // re-run the winner to leave its positions in place
}

std::string atlasText3(const Atlas& atlas) {
  std::string t = "\n" + atlas.pageName + "\n";
  t += eng::formatString("size: %d,%d\n", atlas.page.width, atlas.page.height);
  t += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const AtlasRegion& r : atlas.regions) {
    t += r.name + "\n";
    t += std::string("  rotate: ") + (r.rotated ? "true" : "false") + "\n";
    t += eng::formatString("  xy: %d, %d\n  size: %d, %d\n  orig: %d, %d\n  offset: %d, %d\n  index: -1\n", r.x,
                           r.y, r.width, r.height, r.origWidth, r.origHeight, r.offsetX, r.offsetY);
  }
  return t;
}

std::string atlasText4(const Atlas& atlas) {
  std::string t = atlas.pageName + "\n";
  t += eng::formatString("\tsize: %d, %d\n", atlas.page.width, atlas.page.height);
  t += "\tfilter: Linear, Linear\n\tpma: false\n";  // the page is written with straight alpha
  for (const AtlasRegion& r : atlas.regions) {
    t += r.name + "\n";
    t += eng::formatString("\tbounds: %d, %d, %d, %d\n", r.x, r.y, r.width, r.height);
    // Left out for an untrimmed region, whose offsets are 0 and whose original size equals its
    // bounds.
    if (r.offsetX || r.offsetY || r.width != r.origWidth || r.height != r.origHeight)
      t += eng::formatString("\toffsets: %d, %d, %d, %d\n", r.offsetX, r.offsetY, r.origWidth, r.origHeight);
    if (r.rotated) t += "\trotate: 90\n";
  }
  return t;
}

}  // namespace

Atlas buildAtlas(const Rig& rig, const eng::Font* font) {
  std::vector<Packed> items = paintRegions(rig, font);
  int pageW = 64, pageH = 64;
  packPage(items, pageW, pageH);

  Atlas atlas;
  atlas.pageName = rig.name + ".png";
  atlas.page = eng::Image(pageW, pageH, 0);
  for (Packed& p : items) {
    for (int y = 0; y < p.stored.height; ++y)
      for (int x = 0; x < p.stored.width; ++x) {
        const int px = p.region.x + x, py = p.region.y + y;
        if (px < pageW && py < pageH) atlas.page.at(px, py) = p.stored.at(x, y);
      }
    // Moved only after the copy above, which still reads the region's position.
    atlas.regions.push_back(std::move(p.region));
  }
  atlas.text = rig.layout == JsonLayout::V4 ? atlasText4(atlas) : atlasText3(atlas);
  return atlas;
}

}  // namespace assetgen
