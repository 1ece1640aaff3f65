#include "engine/scene/ProgressBar.h"

#include <algorithm>

namespace eng {

ProgressBar::ProgressBar(std::unique_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {
  setAnchorPoint({0.5f, 0.5f});
  if (!sprite_) sprite_ = Sprite::create();
  setContentSize(sprite_->getContentSize());
}

void ProgressBar::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressBar::visibleFraction() const {
  const float alpha = percentage_ / 100.0f;
  // Along a changing axis the uncovered span is alpha; along a fixed one it is whole.
  const Vec2 half{((1 - rate_.x) + alpha * rate_.x) / 2, ((1 - rate_.y) + alpha * rate_.y) / 2};
  Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
  // Keep the span inside the picture by sliding it, so a midpoint on an edge grows from that edge.
  auto fit = [](float& a, float& b) {
    if (a < 0) { b -= a; a = 0; }
    if (b > 1) { a -= b - 1; b = 1; }
    a = std::max(a, 0.0f);
  };
  fit(lo.x, hi.x);
  fit(lo.y, hi.y);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ProgressBar::draw(RenderContext& context, const Affine& nodeToTarget) const {
  const auto& texture = sprite_->getTexture();
  if (!texture || percentage_ <= 0) return;
  const Rect f = visibleFraction();
  const float w = float(texture->width()), h = float(texture->height());
  // Fractions are y-up; picture regions are y-down from the top.
  const PixelRect region{f.minX() * w, (1 - f.maxY()) * h, f.size.width * w, f.size.height * h};
  sprite_->drawRegion(context, nodeToTarget, region, getOpacity());
}

}  // namespace eng
