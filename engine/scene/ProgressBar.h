#pragma once
// A progress bar over a sprite: shows the part of the sprite's picture that the percentage
// (0–100) uncovers. Bar type: `midpoint` is where the uncovered part grows from and
// `barChangeRate` which axes it grows along, both as fractions of the picture; midpoint (0, 0)
// with rate (1, 0) fills from the left edge to the right. Anchor (0.5, 0.5).

#include <memory>

#include "engine/scene/Sprite.h"

namespace eng {

class ProgressBar : public Node {
 public:
  enum class Type { Bar };

  explicit ProgressBar(std::unique_ptr<Sprite> sprite);
  static std::unique_ptr<ProgressBar> create(std::unique_ptr<Sprite> sprite) {
    return std::make_unique<ProgressBar>(std::move(sprite));
  }

  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  void setMidpoint(Vec2 m) { midpoint_ = m; }
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 r) { rate_ = r; }
  Vec2 getBarChangeRate() const { return rate_; }
  void setPercentage(float p);  // clamped to 0–100
  float getPercentage() const { return percentage_; }

  Sprite* getSprite() const { return sprite_.get(); }
  // The uncovered part as fractions of the picture (origin lower-left, y up).
  Rect visibleFraction() const;

  void draw(RenderContext& context, const Affine& nodeToTarget) const override;

 private:
  std::unique_ptr<Sprite> sprite_;
  Type type_ = Type::Bar;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  float percentage_ = 0;
};

}  // namespace eng
