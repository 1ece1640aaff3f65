/*
 * Runs a particle effect as a scene node by handing the simulation to an emitter. A scheduled
 * callback moves the emitter on by dt and takes the node out of its parent once the emitter has
 * finished. Drawing only reads the emitter's particles and turns each into one image draw.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/formats/ParticleConfig.h"
#include "engine/formats/ParticleDraw.h"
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
  // Removal may destroy this node together with emitter_, so no member may be touched after it.
  if (emitter_->finished()) removeFromParent();  // the last thing this call does
}

void ParticleSystem::draw(RenderContext& context, const Affine& nodeToTarget) const {
  const Image* picture = emitter_->texture();
  if (!picture || picture->empty() || getOpacity() == 0) return;
  const float opacity = float(getOpacity()) / 255.0f;
  for (const Particle& p : emitter_->particles()) {
    ImageDraw d = toImageDraw(p, *picture, emitter_->blend(), nodeToTarget, opacity);
    // toImageDraw is not given the clip, so without this line particles would spill outside a
    // scroll view's window.
    d.clip = context.clip;
    context.draw(d);
  }
}

}  // namespace eng
