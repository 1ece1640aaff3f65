#pragma once
// Textures are decoded pictures shared between the nodes that show them. The cache hands out
// shared pointers; a texture no node holds any more can be purged.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/AssetPaths.h"
#include "engine/base/Math.h"
#include "engine/render/Image.h"

namespace eng {

struct Texture {
  std::string name;  // the asset name it was loaded from ("" for pictures made in code)
  Image image;
  Size size() const { return {float(image.width), float(image.height)}; }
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
