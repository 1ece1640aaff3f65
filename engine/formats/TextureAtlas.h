#pragma once
// The text texture atlas that comes with a skeleton: pages (pictures) and named regions on
// them. Both the 3.x layout (xy/size/orig/offset) and the 4.x layout (bounds/offsets) read.
//
// Units are page pixels with the origin at the page's top-left, y down. A region's width and
// height are its packed size upright. A rotated region was packed turned 90° counter-clockwise
// and so occupies height × width on the page. Trimmed regions keep their original size: the
// packed pixels sit offsetX from the left and offsetY from the BOTTOM of the original
// originalWidth × originalHeight picture.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Texture.h"

namespace eng {

class AssetPaths;

// All pages of one atlas together: four full-size pictures.
constexpr uint64_t kMaxAtlasPixels = uint64_t(4) * 4096 * 4096;

struct AtlasPage {
  std::string name;            // the picture's file name, relative to the atlas's folder
  int width = 0, height = 0;   // from the page's size line; 0 when absent
  bool premultiplied = false;  // "pma: true"; the decoded image is premultiplied either way
  std::shared_ptr<const Texture> texture;  // never null; 0 × 0 when missing or undecodable
};

struct AtlasRegion {
  std::string name;
  int page = 0;               // index into pages()
  int x = 0, y = 0;           // top-left corner on the page
  int width = 0, height = 0;  // packed size, upright
  bool rotated = false;
  float offsetX = 0, offsetY = 0;                // from the left and the bottom of the original
  float originalWidth = 0, originalHeight = 0;  // equal to width/height when not trimmed
  int index = -1;

  // The rectangle the region covers on the page (height × width when rotated).
  PixelRect pageRect() const;
};

class TextureAtlas {
 public:
  // Fetches a page's picture; may return null for "none".
  using PageLoader = std::function<std::shared_ptr<const Texture>(const AtlasPage&)>;

  // Parses atlas text. Malformed text gives one log line naming `logName` and an empty atlas.
  // Pages come from `loadPage`; without it every page has an empty picture.
  static std::shared_ptr<const TextureAtlas> parse(std::string_view text, std::string_view logName,
                                                   const PageLoader& loadPage = {});
  // Reads `atlasName` under the asset root and loads its pages (decoded when first drawn), whose
  // names are relative to the atlas's folder (a name leaving the root is refused and logged). A
  // picture named by several pages is loaded once; the pages together may hold at most
  // kMaxAtlasPixels. An atlas that failed is remembered and not read again. Never null.
  static std::shared_ptr<const TextureAtlas> load(const AssetPaths& assets, std::string_view atlasName);

  const std::vector<AtlasPage>& pages() const { return pages_; }
  const std::vector<AtlasRegion>& regions() const { return regions_; }
  bool empty() const { return regions_.empty(); }
  // The first region of that name, or -1 / nullptr.
  int findRegionIndex(std::string_view name) const;
  const AtlasRegion* findRegion(std::string_view name) const;

 private:
  friend class AtlasReader;
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
  std::unordered_map<std::string, int> regionIndex_;  // name → first region of that name
};

}  // namespace eng
