/*
 * Builds a bone's matrix from its local pose and places it under its parent. Normal inheritance is
 * a plain matrix product. The other modes first reduce the parent's linear part to what the bone
 * may inherit, then take the position from the full parent matrix.
 */
#include "engine/formats/BoneTransform.h"

#include <cmath>

namespace eng {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// The linear part the bone takes from its parent when it does not inherit everything.
Affine inheritedLinear(const Affine& p, BoneInherit inherit) {
  const float det = p.determinant();
  const float length = std::hypot(p.a, p.b);
  switch (inherit) {
    case BoneInherit::NoRotationOrReflection:
      // Keeps the lengths without the directions: for x axis (3, 4) and y axis (-8, 6) the
      // determinant is 50, so the scales are 5 and 50 / 5 = 10.
      return Affine::scaling(length, length > 0 ? std::fabs(det) / length : 0);
    case BoneInherit::NoScale:
    case BoneInherit::NoScaleOrReflection: {
      // An x axis of zero length has no direction, and dividing by it would give NaN.
      if (length == 0) return Affine::identity();
      const float ux = p.a / length, uy = p.b / length;
      const float flip = inherit == BoneInherit::NoScale && det < 0 ? -1.0f : 1.0f;
      // The y axis is rebuilt as the unit x axis turned a quarter counter-clockwise, which drops
      // the parent's shear; flip reverses it to keep a mirrored parent mirrored.
      return {ux, uy, -uy * flip, ux * flip, 0, 0};
    }
    default:
      return Affine::identity();
  }
}

}  // namespace

Affine boneLocalMatrix(const BoneLocal& l) {
  const float rx = (l.rotation + l.shearX) * kRadiansPerDegree;
  const float ry = (l.rotation + 90 + l.shearY) * kRadiansPerDegree;
  return {std::cos(rx) * l.scaleX, std::sin(rx) * l.scaleX, std::cos(ry) * l.scaleY, std::sin(ry) * l.scaleY,
          l.x, l.y};
}

Affine boneWorldMatrix(const Affine& parentWorld, const BoneLocal& local, BoneInherit inherit) {
  Affine own = boneLocalMatrix(local);
  if (inherit == BoneInherit::Normal) return parentWorld * own;
  own.tx = own.ty = 0;
  Affine world = inheritedLinear(parentWorld, inherit) * own;
  const Vec2 origin = parentWorld.apply({local.x, local.y});
  world.tx = origin.x;
  world.ty = origin.y;
  return world;
}

}  // namespace eng
