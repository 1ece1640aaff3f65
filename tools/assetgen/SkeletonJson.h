#pragma once
// Writes a rig as skeleton JSON: the 3.8 layout (skins as an array, "angle" rotate keys,
// "curve"/c2/c3/c4 Bézier fractions, "color" slot keys) or the 4.x layout ("value" rotate
// keys, Bézier handles as absolute time/value arrays, "rgba" slot keys).

#include <string>

#include "tools/assetgen/SkeletonRig.h"

namespace assetgen {

// The editor version string written for each layout ("3.8.99", "4.1.24").
const char* layoutVersion(JsonLayout layout);

std::string skeletonJson(const Rig& rig);

}  // namespace assetgen
