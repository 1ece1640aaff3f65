#pragma once
// The game is laid out in a design space of 1024 × 768 points and stretched to the visible
// size by two ratios, one per axis.

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace game {

inline constexpr float kDesignWidth = 1024;
inline constexpr float kDesignHeight = 768;

struct DesignSpace {
  float ratioX = 1, ratioY = 1;

  explicit DesignSpace(eng::Size visible) : ratioX(visible.width / kDesignWidth), ratioY(visible.height / kDesignHeight) {}

  // A design position in screen points.
  eng::Vec2 at(float x, float y) const { return {x * ratioX, y * ratioY}; }
  // The mean ratio, for the few nodes that take one uniform scale.
  float mean() const { return (ratioX + ratioY) / 2; }
  // Gives `node` the design scale `s`: s × ratioX by s × ratioY.
  void scale(eng::Node& node, float s = 1) const { node.setScale(s * ratioX, s * ratioY); }
};

}  // namespace game
