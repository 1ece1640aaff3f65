#include "engine/render/Texture.h"

#include "engine/render/Png.h"

namespace eng {

std::shared_ptr<Texture> TextureCache::get(std::string_view name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  std::shared_ptr<Texture> texture;
  if (auto bytes = assets_.readBytes(name)) {
    std::string error;
    Image image = decodePng(*bytes, &error);
    if (image.empty()) {
      assets_.reportOnce("TEXTURE: cannot decode picture (" + error + ")", name);
    } else {
      texture = std::make_shared<Texture>(Texture{std::string(name), std::move(image)});
    }
  }
  // Failed names are remembered too, so a missing picture is read (and logged) only once.
  textures_.emplace(std::string(name), texture);
  return texture;
}

void TextureCache::purgeUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second || it->second.use_count() == 1) it = textures_.erase(it);
    else ++it;
  }
}

}  // namespace eng
