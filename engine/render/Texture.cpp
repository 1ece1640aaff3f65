#include "engine/render/Texture.h"

#include <new>

#include "engine/render/Png.h"

namespace eng {

std::shared_ptr<Texture> TextureCache::get(std::string_view name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  std::shared_ptr<Texture> texture;
  try {
    texture = load(name);
  } catch (const std::bad_alloc&) {  // a picture too big for what memory is left
    assets_.reportOnce("TEXTURE: out of memory loading picture", name);
    texture = nullptr;
  }
  // Failed names are remembered too, so a missing picture is read (and logged) only once.
  textures_.emplace(std::string(name), texture);
  return texture;
}

std::shared_ptr<Texture> TextureCache::load(std::string_view name) const {
  auto bytes = assets_.readBytes(name);
  if (!bytes) return nullptr;
  std::string error;
  Image image = decodePng(*bytes, &error);
  bytes.reset();
  if (image.empty()) {
    assets_.reportOnce("TEXTURE: cannot decode picture (" + error + ")", name);
    return nullptr;
  }
  return std::make_shared<Texture>(Texture{std::string(name), std::move(image)});
}

void TextureCache::purgeUnused() {
  // A failed name stays: it costs nothing and keeps the file from being read again.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second && it->second.use_count() == 1) it = textures_.erase(it);
    else ++it;
  }
}

}  // namespace eng
