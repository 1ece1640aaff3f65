#pragma once
// Textures are decoded pictures shared between the nodes that show them. The cache hands out
// shared pointers; a texture no node holds any more can be purged.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/AssetPaths.h"
#include "engine/base/Math.h"
#include "engine/render/ActiveBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RasterizerCache.h"

namespace eng {

// A picture from a file whose header and chunks were checked (see probePng) is decoded on the
// first call to image(), so a picture that is never drawn (every picture of a headless run)
// is never inflated. Decoding happens on the thread that walks the scene.
class Texture {
 public:
  Texture(std::string name, Image image);
  // `decode` gives the pixels or, having logged why not, an empty picture; then the texture
  // shows as transparent.
  Texture(std::string name, int width, int height, std::function<Image()> decode);
  ~Texture() { forgetPicture(image_); }  // a GPU copy goes with the picture
  Texture(Texture&&) = default;
  Texture& operator=(Texture&&) = default;

  std::string name;  // the asset name it was loaded from ("" for pictures made in code)
  mutable PictureCache rasterCache;  // what the rasterizer keeps about the picture

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {float(width_), float(height_)}; }
  // The pixels, decoded now if they were not yet.
  const Image& image() const;

 private:
  int width_ = 0, height_ = 0;
  mutable Image image_;
  mutable std::function<Image()> decode_;  // set until the pixels are decoded
};

class TextureCache {
 public:
  explicit TextureCache(const AssetPaths& assets) : assets_(assets) {}

  // The texture of picture `name`, loaded on first use. A missing or undecodable picture is
  // logged once and gives nullptr (the node shows nothing).
  std::shared_ptr<Texture> get(std::string_view name);

  // Drops every texture that only the cache holds; names that failed stay remembered.
  void purgeUnused();

  size_t size() const { return textures_.size(); }
  const AssetPaths& assets() const { return assets_; }

 private:
  std::shared_ptr<Texture> load(std::string_view name) const;

  const AssetPaths& assets_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace eng
