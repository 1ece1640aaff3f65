#include "engine/scene/ParticleSystem.h"

namespace eng {

class ParticleEmitter {};

std::unique_ptr<ParticleSystem> ParticleSystem::create(Engine&, std::string_view) {
  auto system = std::unique_ptr<ParticleSystem>(new ParticleSystem());
  system->setAnchorPoint({0.5f, 0.5f});
  system->schedule("particles", [raw = system.get()](float dt) { raw->advance(dt); }, 0);
  return system;
}

ParticleSystem::~ParticleSystem() = default;
bool ParticleSystem::isFinished() const { return true; }
size_t ParticleSystem::particleCount() const { return 0; }
void ParticleSystem::draw(RenderContext&, const Affine&) const {}
void ParticleSystem::advance(float) {
  if (isFinished()) removeFromParent();
}

}  // namespace eng
