#include "engine/render/Texture.h"

#include "engine/render/Png.h"

#include "engine/base/Log.h"

namespace eng {

Texture::Texture(std::string name, Image image)
    : name(std::move(name)), width_(image.width), height_(image.height), image_(std::move(image)) {}

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> png)
    : name(std::move(name)), width_(width), height_(height), png_(std::move(png)) {}

const Image& Texture::image() const {
  if (png_.empty()) return image_;
  std::string error;
  image_ = decodePng(png_, &error);
  if (image_.width != width_ || image_.height != height_) {
    // Only a deflate stream written wrong with right checksums gets here: show nothing.
    log("TEXTURE: cannot decode picture (%s): %s", error.c_str(), name.c_str());
    image_ = Image(width_, height_);
  }
  std::vector<uint8_t>().swap(png_);
  return image_;
}

std::shared_ptr<Texture> TextureCache::get(std::string_view name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  std::shared_ptr<Texture> texture;
  if (auto bytes = assets_.readBytes(name)) {
    int width = 0, height = 0;
    if (probePng(bytes->data(), bytes->size(), &width, &height)) {
      texture = std::make_shared<Texture>(std::string(name), width, height, std::move(*bytes));
      textures_.emplace(std::string(name), texture);
      return texture;
    }
    std::string error;
    Image image = decodePng(*bytes, &error);
    if (image.empty()) {
      assets_.reportOnce("TEXTURE: cannot decode picture (" + error + ")", name);
    } else {
      texture = std::make_shared<Texture>(std::string(name), std::move(image));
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
