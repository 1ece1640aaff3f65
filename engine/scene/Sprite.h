#pragma once
// A node that shows a picture. Its content size is the picture's size in points (1 point is
// 1 pixel); without a picture it is 0 × 0 and shows nothing. Anchor (0.5, 0.5).

#include <memory>
#include <string_view>

#include "engine/render/Rasterizer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

// Draws `region` of `texture` (picture pixels, origin top-left) onto the local rectangle the
// region occupies in the picture, mirrored across the picture's width if `flippedX`.
void drawTexture(RenderContext& context, const Affine& nodeToTarget, const Texture& texture, PixelRect region,
                 Color4 color, BlendFunc blend, bool flippedX = false);

class Sprite : public Node {
 public:
  explicit Sprite(std::shared_ptr<Texture> texture = nullptr);

  static std::unique_ptr<Sprite> create() { return std::make_unique<Sprite>(); }
  // A missing picture is logged once by the cache; the sprite exists and shows nothing.
  static std::unique_ptr<Sprite> create(TextureCache& cache, std::string_view picture) {
    return std::make_unique<Sprite>(cache.get(picture));
  }
  static std::unique_ptr<Sprite> create(std::shared_ptr<Texture> texture) {
    return std::make_unique<Sprite>(std::move(texture));
  }

  // Changes the picture; the content size follows it.
  void setTexture(std::shared_ptr<Texture> texture);
  void setTexture(TextureCache& cache, std::string_view picture) { setTexture(cache.get(picture)); }
  const std::shared_ptr<Texture>& getTexture() const { return texture_; }

  // Mirrors the picture only, not the children.
  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  bool isFlippedX() const { return flippedX_; }

  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }

  // Multiplies the picture's colour (straight, 0–1); opacity is separate.
  void setColor(Color4 color) { color_ = color; }
  Color4 getColor() const { return color_; }

  void draw(RenderContext& context, const Affine& nodeToTarget) const override;

  // Draws part of the picture: `region` in picture pixels (origin top-left), placed at the same
  // spot of the content rectangle, with `opacity` 0–255. Progress bars use it.
  void drawRegion(RenderContext& context, const Affine& nodeToTarget, PixelRect region, int opacity) const;

 private:
  std::shared_ptr<Texture> texture_;
  bool flippedX_ = false;
  BlendFunc blend_;
  Color4 color_;
};

}  // namespace eng
