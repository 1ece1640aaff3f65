#pragma once
// Bone matrices in the skeleton's space: y up, points, angles counter-clockwise in degrees.
// An Affine here maps a bone's own space (x along the bone) to its parent's or the skeleton's.

#include "engine/base/Math.h"
#include "engine/formats/SkeletonData.h"

namespace eng {

// The bone's own space to its parent's: translate × rotate × shear × scale. The x axis turns
// by rotation + shearX, the y axis by rotation + 90 + shearY; they are then scaled.
Affine boneLocalMatrix(const BoneLocal& local);

// The bone's own space to the skeleton's, from the parent's world matrix (identity for a
// root). The position always follows the parent; `inherit` says what else does.
Affine boneWorldMatrix(const Affine& parentWorld, const BoneLocal& local, BoneInherit inherit);

}  // namespace eng
