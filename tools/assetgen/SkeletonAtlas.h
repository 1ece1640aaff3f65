#pragma once
// The texture atlas of a rig: one page picture with a labelled, coloured region for every
// attachment, packed on shelves, and the atlas text in the layout that matches the rig's
// JSON (3.x with xy/size/orig/offset, or 4.x with bounds/offsets and pma). Tall limbs are
// packed rotated and see-through regions trimmed, as artists' packers do.

#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "tools/assetgen/SkeletonRig.h"

namespace assetgen {

struct AtlasRegion {
  std::string name;
  int x = 0, y = 0;            // on the page, from the top-left
  int width = 0, height = 0;   // stored size, unrotated, after trimming
  int origWidth = 0, origHeight = 0;
  int offsetX = 0, offsetY = 0;  // of the stored part, from the left and bottom of the original
  bool rotated = false;        // stored turned 90 degrees counter-clockwise
};

struct Atlas {
  std::string pageName;  // the page picture, beside the atlas file
  eng::Image page;
  std::vector<AtlasRegion> regions;
  std::string text;  // the .atlas file
};

Atlas buildAtlas(const Rig& rig, const eng::Font* font);

}  // namespace assetgen
