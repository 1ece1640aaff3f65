#include "engine/scene/ParticleSystem.h"

#include "engine/formats/ParticleConfig.h"
#include "engine/formats/ParticleEmitter.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/RenderContext.h"

namespace eng {

std::unique_ptr<ParticleSystem> ParticleSystem::create(Engine& engine, std::string_view plist) {
  return std::make_unique<ParticleSystem>(ParticleConfig::load(engine.assets(), plist), engine.random());
}

ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleConfig> config, Random& random)
    : emitter_(std::make_unique<ParticleEmitter>(std::move(config), random)) {
  setAnchorPoint({0.5f, 0.5f});
  schedule("particles", [this](float dt) { advance(dt); }, 0);
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::isFinished() const { return emitter_->finished(); }
size_t ParticleSystem::particleCount() const { return emitter_->particles().size(); }
void ParticleSystem::stopSystem() { emitter_->stop(); }

void ParticleSystem::advance(float dt) {
  emitter_->update(dt, {0, 0});
  if (emitter_->finished()) removeFromParent();  // the last thing this call does
}

void ParticleSystem::draw(RenderContext& context, const Affine& nodeToTarget) const {
  const Image* picture = emitter_->texture();
  if (!picture || picture->empty() || getOpacity() == 0) return;
  const float opacity = float(getOpacity()) / 255.0f;
  const float side = float(std::max(picture->width, picture->height));
  ImageDraw d;
  d.source = picture;
  d.sourceRect = {0, 0, float(picture->width), float(picture->height)};
  // Our pictures are premultiplied: a source factor of source-alpha would apply alpha twice.
  d.blend = emitter_->blend();
  if (d.blend.src == BlendFactor::SrcAlpha) d.blend.src = BlendFactor::One;
  d.clip = context.clip;
  for (const Particle& p : emitter_->particles()) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    const float s = p.size / side;
    // Picture pixels (y down) centred on the particle, scaled to its size and spun.
    const Affine place = Affine::translation(p.position.x, p.position.y) * Affine::rotation(p.rotation) *
                         Affine::scaling(s, -s) *
                         Affine::translation(-float(picture->width) / 2, -float(picture->height) / 2);
    d.toTarget = nodeToTarget * place;
    d.color = p.color;
    d.color.a *= opacity;
    drawImage(context.target, d);
  }
}

}  // namespace eng
