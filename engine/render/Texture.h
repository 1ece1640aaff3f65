#pragma once
// Textures are decoded pictures shared between the nodes that show them. The cache hands out
// shared pointers; a texture no node holds any more can be purged.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/AssetPaths.h"
#include "engine/base/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RasterizerCache.h"

namespace eng {

struct Texture {
  Texture() = default;
  Texture(std::string name, Image image) : name(std::move(name)), image(std::move(image)) {}

  std::string name;  // the asset name it was loaded from ("" for pictures made in code)
  Image image;  // does not change once loaded
  mutable PictureCache rasterCache;  // what the rasterizer keeps about the picture
  Size size() const { return {float(image.width), float(image.height)}; }
};

class TextureCache {
 public:
  explicit TextureCache(const AssetPaths& assets) : assets_(assets) {}

  // The texture of picture `name`, loaded on first use. A missing or undecodable picture is
  // logged once and gives nullptr (the node shows nothing).
  std::shared_ptr<Texture> get(std::string_view name);

  // Drops every texture that only the cache holds.
  void purgeUnused();

  size_t size() const { return textures_.size(); }
  const AssetPaths& assets() const { return assets_; }

 private:
  const AssetPaths& assets_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace eng
