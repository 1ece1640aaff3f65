#pragma once
// Drawing one particle: its texture centred on the particle, scaled so that the texture's
// width spans `size` points (the height keeps the picture's proportions), turned by its
// rotation (degrees, clockwise) and tinted by its colour.

#include "engine/formats/ParticleEmitter.h"
#include "engine/render/Rasterizer.h"

namespace eng {

// `spaceToTarget` maps the space the particles live in (the source position's space, points,
// y up) to target pixels (y down). `opacity` (0–1) multiplies the colour's alpha.
ImageDraw toImageDraw(const Particle& particle, const Image& texture, BlendFunc blend, const Affine& spaceToTarget,
                      float opacity = 1);

}  // namespace eng
