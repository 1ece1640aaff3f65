#pragma once
// Where a node stands, as the layout tests compare it: position, scale, z-order and whether
// it is shown, in one value so a table row compares whole.

#include <ostream>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace testing_support {

struct Placed {
  eng::Vec2 position;
  float scaleX, scaleY;
  int z;
  bool visible = true;
  bool operator==(const Placed&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << "(" << p.position.x << ", " << p.position.y << ") scale " << p.scaleX << " x " << p.scaleY << " z "
             << p.z << (p.visible ? "" : " hidden");
}

// Position, scale and z-order; the node counts as shown whatever its visibility.
inline Placed placed(const eng::Node& n) { return {n.getPosition(), n.getScaleX(), n.getScaleY(), n.getLocalZOrder()}; }
// The same with its visibility.
inline Placed placedAndShown(const eng::Node& n) {
  return {n.getPosition(), n.getScaleX(), n.getScaleY(), n.getLocalZOrder(), n.isVisible()};
}

// The asset name of the picture a sprite shows ("" for none).
inline std::string pictureOf(const eng::Sprite& s) { return s.getTexture() ? s.getTexture()->name : ""; }

}  // namespace testing_support
