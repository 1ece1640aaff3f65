#include "engine/formats/ParticleDraw.h"

namespace eng {

ImageDraw toImageDraw(const Particle& particle, const Image& texture, BlendFunc blend, const Affine& spaceToTarget,
                      float opacity) {
  const float w = float(texture.width), h = float(texture.height);
  const float scale = w > 0 ? particle.size / w : 0;
  // Texture pixels (v down) to the particle's own space (y up, centred), then placed.
  const Affine picture{1, 0, 0, -1, -w / 2, h / 2};
  ImageDraw draw;
  draw.source = &texture;
  draw.toTarget = spaceToTarget * Affine::translation(particle.position.x, particle.position.y) *
                  Affine::rotation(particle.rotation) * Affine::scaling(scale, scale) * picture;
  draw.color = particle.color;
  draw.color.a *= opacity;
  draw.blend = blend;
  return draw;
}

}  // namespace eng
