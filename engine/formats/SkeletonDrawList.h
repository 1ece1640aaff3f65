#pragma once
// Drawing a posed skeleton: one item per slot, in draw order, that shows a region attachment
// whose atlas region lies on a decoded page.
//
// Conventions of an item:
// - `source`: the region's rectangle on its page, pixels, origin top-left, y down. For a
//   rotated region it is the packed rectangle (the upright height × width).
// - `quad`: maps a point (u, v) of that rectangle (pixels from its top-left corner, v down:
//   the rasterizer's ImageDraw source convention) to skeleton space (points, y up). It takes
//   in the page rotation, trimmed borders, the attachment's x/y/rotation/scale/size and the
//   bone's world transform; so ImageDraw::toTarget = skeletonToTarget × quad.
// - `color`: slot colour × attachment colour, straight alpha.
// - `blend`: for the premultiplied pictures the engine holds: normal One/OneMinusSrcAlpha,
//   additive One/One, multiply DstColor/OneMinusSrcAlpha, screen One/OneMinusSrcColor.

#include <vector>

#include "engine/base/Math.h"
#include "engine/formats/SkeletonPose.h"
#include "engine/render/Rasterizer.h"

namespace eng {

struct SkeletonDrawItem {
  const Image* page = nullptr;  // owned by the atlas: valid while the SkeletonData lives
  PixelRect source;
  bool rotated = false;
  Affine quad;
  Color4 color;
  BlendFunc blend;
  int slot = -1;  // index into data().slots
};

// Fills `out` (cleared first); keep the vector between frames to avoid allocations.
void buildDrawList(const SkeletonPose& pose, std::vector<SkeletonDrawItem>& out);
std::vector<SkeletonDrawItem> buildDrawList(const SkeletonPose& pose);

// The rasterizer call for an item. `skeletonToTarget` maps skeleton space (points, y up) to
// target pixels (y down): for a node, its node-to-target transform. `opacity` (0–1)
// multiplies the colour's alpha. The clip is left empty (whole target).
ImageDraw toImageDraw(const SkeletonDrawItem& item, const Affine& skeletonToTarget, float opacity = 1);

// The attachment's own space (points, y up, origin at the quad's centre) to skeleton space.
Affine attachmentToSkeleton(const Affine& boneWorld, const AttachmentData& attachment);

// The box, in skeleton space, around the full quads (attachment width × height, trimmed or
// not) of every shown region attachment; Rect() when nothing is shown.
Rect skeletonBounds(const SkeletonPose& pose);

BlendFunc blendFor(SlotBlend blend);

}  // namespace eng
