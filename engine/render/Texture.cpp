#include "engine/render/Texture.h"

#include <new>

#include "engine/render/Png.h"

#include "engine/base/Log.h"

namespace eng {

Texture::Texture(std::string name, Image image)
    : name(std::move(name)), width_(image.width), height_(image.height), image_(std::move(image)) {}

Texture::Texture(std::string name, int width, int height, std::function<Image()> decode)
    : name(std::move(name)), width_(width), height_(height), decode_(std::move(decode)) {}

const Image& Texture::image() const {
  if (!decode_) return image_;
  image_ = decode_();
  decode_ = nullptr;
  if (image_.width != width_ || image_.height != height_) image_ = Image(width_, height_);
  return image_;
}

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
  int width = 0, height = 0;
  if (probePng(bytes->data(), bytes->size(), &width, &height)) {
    // Only a deflate stream written wrong with right checksums can fail here.
    auto decode = [png = std::move(*bytes), name = std::string(name)] {
      std::string error;
      Image image = decodePng(png, &error);
      if (image.empty()) log("TEXTURE: cannot decode picture (%s): %s", error.c_str(), name.c_str());
      return image;
    };
    return std::make_shared<Texture>(std::string(name), width, height, std::move(decode));
  }
  std::string error;
  Image image = decodePng(*bytes, &error);
  bytes.reset();
  if (image.empty()) {
    assets_.reportOnce("TEXTURE: cannot decode picture (" + error + ")", name);
    return nullptr;
  }
  return std::make_shared<Texture>(std::string(name), std::move(image));
}

void TextureCache::purgeUnused() {
  // A failed name stays: it costs nothing and keeps the file from being read again.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second && it->second.use_count() == 1) it = textures_.erase(it);
    else ++it;
  }
}

}  // namespace eng
