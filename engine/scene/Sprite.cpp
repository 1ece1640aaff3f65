/*
 * Draws a texture, or a region of it, at the place the region occupies in the node's content
 * rectangle. Sprite::draw passes the full picture to drawRegion, which folds opacity into the
 * colour's alpha and hands over to drawTexture, where the image draw is built.
 */
#include "engine/scene/Sprite.h"

#include "engine/scene/RenderContext.h"

namespace eng {

Sprite::Sprite(std::shared_ptr<Texture> texture) {
  setAnchorPoint({0.5f, 0.5f});
  setTexture(std::move(texture));
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  setContentSize(texture_ ? texture_->size() : Size{});
}

void Sprite::draw(RenderContext& context, const Affine& nodeToTarget) const {
  if (!texture_) return;
  drawRegion(context, nodeToTarget, {0, 0, float(texture_->width()), float(texture_->height())}, getOpacity());
}

void drawTexture(RenderContext& context, const Affine& nodeToTarget, const Texture& texture, PixelRect region,
                 Color4 color, BlendFunc blend, bool flippedX) {
  if (color.a <= 0 || region.w <= 0 || region.h <= 0) return;
  // For a picture 100 wide and a region at x 10 with width 20, the unflipped region covers local x
  // 10 to 30; flipped, it runs from 100 - 10 = 90 down to 70.
  const float w = float(texture.width()), h = float(texture.height());
  // Region pixels (v down) to local points (y up); a flipped picture mirrors across its width.
  const Affine regionToLocal = flippedX ? Affine{-1, 0, 0, -1, w - region.x, h - region.y}
                                        : Affine{1, 0, 0, -1, region.x, h - region.y};
  ImageDraw d;
  d.source = &texture.image();
  d.sourceRect = region;
  d.toTarget = nodeToTarget * regionToLocal;
  d.color = color;
  d.blend = blend;
  d.clip = context.clip;
  d.cache = &texture.rasterCache;
  context.draw(d);
}

void Sprite::drawRegion(RenderContext& context, const Affine& nodeToTarget, PixelRect region, int opacity) const {
  if (!texture_) return;
  Color4 color = color_;
  // Opacity scales the alpha already in the colour: 128 on an alpha of 0.5 gives about 0.25.
  color.a *= float(opacity) / 255.0f;
  drawTexture(context, nodeToTarget, *texture_, region, color, blend_, flippedX_);
}

}  // namespace eng
