#pragma once
// Particle effects as XML property lists in the tools' format: flat key/value pairs under
// one <dict>, gravity mode (emitterType 0) or radius mode (1). Most name a texture file
// beside the plist; two carry the texture embedded (base64 of a gzip stream of a PNG).

#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace assetgen {

// The soft white dot that most effects name; written once at the pack's top level, where
// the plists are.
inline constexpr const char* kParticleTextureFile = "particle_dot.png";
eng::Image particleDot(int size);

// The plist of effect `name` (e.g. "steam.plist"), with the durations and lifetimes the
// game needs. A name without a preset gets a short generic burst and `known` false.
std::string particlePlist(std::string_view name, bool* known = nullptr);

}  // namespace assetgen
