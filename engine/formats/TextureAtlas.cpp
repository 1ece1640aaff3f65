/*
 * Parses atlas text into pages and regions, then gives every page a texture. AtlasReader walks the
 * lines as a small state machine and checks the regions once the text has ended;
 * TextureAtlas::parse then calls the page loader and builds the name index. TextureAtlas::load
 * supplies the bytes and a PageCache as the loader, which shares textures between pages and keeps
 * to a pixel budget. Failures are logged and end in an empty atlas, not a null pointer, and a page
 * that cannot be loaded gets a shared empty texture.
 */
#include "engine/formats/TextureAtlas.h"

#include <cmath>
#include <map>
#include <new>

#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/formats/TextFields.h"
#include "engine/render/Png.h"

namespace eng {
using namespace formats;
namespace {

// Forged files must not make us decode thousands of pages or hold millions of regions.
constexpr size_t kMaxPages = 64;
constexpr size_t kMaxRegions = 16384;
// Small enough that the sum of two such values, at most 2^21, is still exact in a float, which
// checkBounds relies on.
constexpr int kMaxCoordinate = 1 << 20;

// One instance serves all pages without a picture, so page.texture is not null once parse returns.
std::shared_ptr<const Texture> emptyTexture() {
  static const auto empty = std::make_shared<const Texture>("", Image());
  return empty;
}

}  // namespace

// width and height describe the upright picture. A 100x40 region stored rotated covers 40x100 on
// the page.
PixelRect AtlasRegion::pageRect() const {
  const int w = rotated ? height : width, h = rotated ? width : height;
  return {float(x), float(y), float(w), float(h)};
}

int TextureAtlas::findRegionIndex(std::string_view name) const {
  const auto it = regionIndex_.find(std::string(name));
  return it == regionIndex_.end() ? -1 : it->second;
}

// The pointer refers into regions_, so it is valid only as long as the atlas is.
const AtlasRegion* TextureAtlas::findRegion(std::string_view name) const {
  const int i = findRegionIndex(name);
  return i < 0 ? nullptr : &regions_[size_t(i)];
}

// Reads the text line by line; the first problem ends the parse.
class AtlasReader {
 public:
  explicit AtlasReader(TextureAtlas& out) : out_(out) {}

  bool read(std::string_view text) {
    size_t start = 0;
    // The <= lets the text after the last newline count as a line, even when it is empty. Setting
    // start past the end then stops the loop.
    while (start <= text.size() && error_.empty()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++lineNumber_;
      readLine(trim(text.substr(start, end - start)));
      start = end + 1;
    }
    if (error_.empty()) checkBounds();
    return error_.empty();
  }
  const std::string& error() const { return error_; }

 private:
  // ExpectPage holds at the start and after a blank line, PageHeader after a page name, Region
  // after a region name.
  enum class State { ExpectPage, PageHeader, Region };

  // A line without a colon is a name and one with a colon is a field. After a blank line,
  // "hero.png" opens a page, "size: 64,64" describes it, "arm" opens a region and "bounds:
  // 0,0,10,20" describes that.
  bool readLine(std::string_view line) {
    if (line.empty()) {
      state_ = State::ExpectPage;
      return true;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return startEntry(line);
    if (state_ == State::ExpectPage) return fail("a 'key: value' line before any page name");
    const std::string_view key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
    return state_ == State::PageHeader ? readPageField(key, value) : readRegionField(key, value);
  }

  // The first name after a blank line is a page; further names are regions of the latest page.
  // Regions can only start once a page exists, so the page index is at least 0.
  bool startEntry(std::string_view name) {
    if (state_ == State::ExpectPage) {
      if (out_.pages_.size() >= kMaxPages) return fail("too many pages");
      AtlasPage page;
      page.name = std::string(name);
      out_.pages_.push_back(std::move(page));
      state_ = State::PageHeader;
      return true;
    }
    if (out_.regions_.size() >= kMaxRegions) return fail("too many regions");
    AtlasRegion region;
    region.name = std::string(name);
    region.page = int(out_.pages_.size()) - 1;
    out_.regions_.push_back(std::move(region));
    // Kept in step with regions_, because checkBounds reads both with the same index.
    sized_.push_back(false);
    state_ = State::Region;
    return true;
  }

  bool readPageField(std::string_view key, std::string_view value) {
    AtlasPage& page = out_.pages_.back();
    if (key == "size") {
      int v[2];
      if (!ints(key, value, v, 2, 0)) return false;
      page.width = v[0], page.height = v[1];
    } else if (key == "pma") {
      const auto on = parseBool(value);
      if (!on) return fail("'pma' is not true or false");
      page.premultiplied = *on;
    }
    // format, filter and repeat change nothing for the software rasterizer.
    return true;
  }

  // Once a key matches but its numbers are bad, the chain runs on without another match, so the
  // outcome is taken from error_ at the end and not from the branches. Separate "xy" and "size"
  // lines and a combined "bounds" fill the same fields: "bounds: 2,4,50,30" sets x 2, y 4, width
  // 50 and height 30.
  bool readRegionField(std::string_view key, std::string_view value) {
    AtlasRegion& r = out_.regions_.back();
    int v[4];
    if (key == "size" || key == "bounds") sized_.back() = true;
    if (key == "rotate") readRotate(r, value);
    else if (key == "xy" && ints(key, value, v, 2, 0)) r.x = v[0], r.y = v[1];
    else if (key == "size" && ints(key, value, v, 2, 0)) r.width = v[0], r.height = v[1];
    else if (key == "orig" && ints(key, value, v, 2, 0)) r.originalWidth = float(v[0]), r.originalHeight = float(v[1]);
    else if (key == "offset" && ints(key, value, v, 2, -kMaxCoordinate)) r.offsetX = float(v[0]), r.offsetY = float(v[1]);
    else if (key == "bounds" && ints(key, value, v, 4, 0)) r.x = v[0], r.y = v[1], r.width = v[2], r.height = v[3];
    else if (key == "offsets" && ints(key, value, v, 4, -kMaxCoordinate)) {
      r.offsetX = float(v[0]), r.offsetY = float(v[1]);
      r.originalWidth = float(v[2]), r.originalHeight = float(v[3]);
    } else if (key == "index" && ints(key, value, v, 1, -1)) r.index = v[0];
    // split and pad are nine-patch data; anything else is not ours either.
    return error_.empty();
  }

  // Only the quarter turn can be represented, so values such as 180 are refused.
  bool readRotate(AtlasRegion& r, std::string_view value) {
    if (value == "true" || value == "90") r.rotated = true;
    else if (value == "false" || value == "0") r.rotated = false;
    else return fail("'rotate' must be true, false, 0 or 90, not '" + std::string(value) + "'");
    return true;
  }

  // Exactly `count` whole numbers in [minimum, 2^20].
  bool ints(std::string_view key, std::string_view value, int* out, size_t count, int minimum) {
    const auto parts = splitList(value);
    // splitList keeps empty parts, so a stray comma changes the count and fails here.
    if (parts.size() != count) return fail("'" + std::string(key) + "' needs " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
      const auto n = parseNumber(parts[i]);
      // The range test comes before the conversion to int. "1e2" passes as 100; "2.5" is refused
      // because it is not whole.
      if (!n || *n != std::floor(*n) || *n < minimum || *n > kMaxCoordinate)
        return fail("'" + std::string(key) + "' has a bad number '" + std::string(parts[i]) + "'");
      out[i] = int(*n);
    }
    return true;
  }

  // Regions must lie on their page; untrimmed regions get their packed size as original size.
  bool checkBounds() {
    // Zero makes fail leave out the line number, since these problems concern a region and not the
    // last line read.
    lineNumber_ = 0;
    for (size_t i = 0; i < out_.regions_.size(); ++i) {
      AtlasRegion& r = out_.regions_[i];
      // Relies on the flag and not on the value, so a region that states a size of 0 is still
      // accepted.
      if (!sized_[i]) return fail("region '" + r.name + "' has no size");
      if (r.originalWidth <= 0 || r.originalHeight <= 0)
        r.originalWidth = float(r.width), r.originalHeight = float(r.height);
      const AtlasPage& page = out_.pages_[size_t(r.page)];
      const PixelRect rect = r.pageRect();
      // Skipped for pages without a stated size. Touching the edge is allowed: on a 64 pixel wide
      // page, x 40 with width 24 fits and width 25 does not. The left and top need no test, as
      // ints refuses negative positions.
      if (page.width > 0 && page.height > 0 &&
          (rect.x + rect.w > float(page.width) || rect.y + rect.h > float(page.height))) {
        return fail("region '" + r.name + "' lies outside its " + std::to_string(page.width) + "x" +
                    std::to_string(page.height) + " page");
      }
    }
    return true;
  }

  // Keeps the first problem, and returns false so that callers can report and leave in one
  // statement.
  bool fail(const std::string& problem) {
    if (error_.empty())
      error_ = lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " + problem : problem;
    return false;
  }

  TextureAtlas& out_;
  State state_ = State::ExpectPage;
  int lineNumber_ = 0;
  std::vector<bool> sized_;  // per region: whether a size or bounds line came
  std::string error_;
};

// After a failed read the half-filled atlas is dropped and a new empty one returned, so callers do
// not see part of a file. Textures are loaded only once the whole text has passed.
std::shared_ptr<const TextureAtlas> TextureAtlas::parse(std::string_view text, std::string_view logName,
                                                        const PageLoader& loadPage) {
  auto atlas = std::make_shared<TextureAtlas>();
  AtlasReader reader(*atlas);
  if (!reader.read(text)) {
    log("ATLAS: %.*s: %s", int(logName.size()), logName.data(), reader.error().c_str());
    return std::make_shared<const TextureAtlas>();
  }
  for (AtlasPage& page : atlas->pages_) {
    page.texture = loadPage ? loadPage(page) : nullptr;
    if (!page.texture) page.texture = emptyTexture();
  }
  // emplace keeps the existing entry, so of several regions with the same name the first is the
  // one found by name.
  for (size_t i = 0; i < atlas->regions_.size(); ++i) atlas->regionIndex_.emplace(atlas->regions_[i].name, int(i));
  return atlas;
}

namespace {

// decodePng premultiplies; a page stored premultiplied would be multiplied twice, so divide
// the alpha back out once.
void undoSecondPremultiply(Image& image) {
  for (Pixel& p : image.pixels) {
    const unsigned a = pixelA(p);
    // Alpha 0 would divide by zero and has no colour to restore; at 255 the multiplication changed
    // nothing.
    if (a == 0 || a == 255) continue;
    // Rounded division. With alpha 128, a stored 128 was decoded to 64, and (64 * 255 + 64) / 128
    // brings it back to 128. The minimum keeps the result within a byte.
    auto up = [a](unsigned c) { return uint8_t(std::min(255u, (c * 255 + a / 2) / a)); };
    p = packPixel(up(pixelR(p)), up(pixelG(p)), up(pixelB(p)), uint8_t(a));
  }
}

// Logs a failure and returns the empty image. It is used both for immediate decoding and inside
// the deferred decode of loadPageTexture.
Image decodePage(const std::vector<uint8_t>& png, std::string_view atlasName, const AtlasPage& page) {
  std::string why;
  Image image = decodePng(png, &why);
  if (image.empty()) {
    log("ATLAS: %.*s: page '%s' does not decode: %s", int(atlasName.size()), atlasName.data(),
        page.name.c_str(), why.c_str());
  } else if (page.premultiplied) {
    undoSecondPremultiply(image);
  }
  return image;
}

// Pages whose header and chunks check out are decoded when first drawn (see probePng).
std::shared_ptr<const Texture> loadPageTexture(const AssetPaths& assets, std::string_view atlasName,
                                               const AtlasPage& page) {
  const std::string name = AssetPaths::siblingName(atlasName, page.name);
  auto bytes = assets.readBytes(name);  // logs refused and missing names itself
  if (!bytes) return nullptr;
  std::shared_ptr<const Texture> texture;
  int width = 0, height = 0;
  if (probePng(bytes->data(), bytes->size(), &width, &height)) {
    // The decode may run long after this call, so it owns what it needs: the bytes are moved in,
    // and the atlas name, only a view here, is copied along with the page.
    auto decode = [png = std::move(*bytes), atlas = std::string(atlasName), page] { return decodePage(png, atlas, page); };
    texture = std::make_shared<const Texture>(name, width, height, std::move(decode));
  } else {
    // The bytes are moved only in the branch above, so they are still intact here.
    Image image = decodePage(*bytes, atlasName, page);
    if (image.empty()) return nullptr;
    texture = std::make_shared<const Texture>(name, std::move(image));
  }
  // A mismatch is only reported; the texture is used with its own size.
  if (page.width > 0 && (texture->width() != page.width || texture->height() != page.height))
    log("ATLAS: %.*s: page '%s' is %dx%d, the atlas says %dx%d", int(atlasName.size()), atlasName.data(),
        page.name.c_str(), texture->width(), texture->height(), page.width, page.height);
  return texture;
}

// Gives each distinct page picture one texture however often pages name it, and gives no
// more once the atlas's pixel budget is spent (by the sizes the headers declare); the pages
// left over show nothing.
class PageCache {
 public:
  PageCache(const AssetPaths& assets, std::string_view atlasName) : assets_(assets), atlasName_(atlasName) {}

  std::shared_ptr<const Texture> operator()(const AtlasPage& page) {
    // The same picture with and without "pma" decodes to different pixels and needs two entries.
    // Page names come from single lines and cannot contain a newline, so the suffix cannot clash
    // with a name.
    const std::string key = page.name + (page.premultiplied ? "\npma" : "");
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    std::shared_ptr<const Texture> texture;
    if (spent_ < kMaxAtlasPixels) texture = loadPageTexture(assets_, atlasName_, page);
    if (texture) spent_ += uint64_t(texture->width()) * uint64_t(texture->height());
    // The page that crosses the budget is dropped but stays counted in spent_, so further new
    // pages are not even loaded. Pages cached earlier are still handed out.
    if (texture && spent_ > kMaxAtlasPixels) {
      log("ATLAS: %.*s: pages hold more than %llu pixels; page '%s' and later ones are left empty",
          int(atlasName_.size()), atlasName_.data(), static_cast<unsigned long long>(kMaxAtlasPixels),
          page.name.c_str());
      texture = nullptr;
    }
    // Null results are stored too, so a page that failed is not loaded or logged again under the
    // same key.
    loaded_.emplace(key, texture);
    return texture;
  }

 private:
  // The cache only borrows the assets and the name, so it must not outlive the load call that
  // creates it.
  const AssetPaths& assets_;
  std::string_view atlasName_;
  std::map<std::string, std::shared_ptr<const Texture>> loaded_;
  uint64_t spent_ = 0;
};

}  // namespace

// The result is not null, but it may be empty. A name that failed before returns at once, without
// reading or logging again.
std::shared_ptr<const TextureAtlas> TextureAtlas::load(const AssetPaths& assets, std::string_view atlasName) {
  if (assets.failedBefore("atlas", atlasName)) return std::make_shared<const TextureAtlas>();
  std::shared_ptr<const TextureAtlas> atlas;
  try {
    const auto bytes = assets.readBytes(atlasName);
    if (bytes) {
      const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
      PageCache pages(assets, atlasName);
      // Passed by reference so that the loader works on this one cache, with its map and its count
      // of spent pixels.
      atlas = parse(text, atlasName, std::ref(pages));
    }
  } catch (const std::bad_alloc&) {
    log("ATLAS: %.*s: out of memory", int(atlasName.size()), atlasName.data());
    atlas = nullptr;
  }
  // Unreadable, unparsable and empty atlases, and those that ran out of memory, are remembered as
  // failed alike.
  if (!atlas || atlas->empty()) {
    assets.rememberFailed("atlas", atlasName);
    return atlas ? atlas : std::make_shared<const TextureAtlas>();
  }
  return atlas;
}

}  // namespace eng
