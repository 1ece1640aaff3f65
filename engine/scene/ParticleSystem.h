#pragma once
// A particle effect from a particle property-list file. It starts when created and, once its
// duration is over and its last particle has died, removes itself from its parent (an effect
// with duration −1 runs until it is removed). Particles are emitted at the node's origin and
// live in the node's own space, so the node's scale and rotation apply to the whole effect.

#include <memory>
#include <string_view>

#include "engine/scene/Node.h"

namespace eng {

class Engine;
class ParticleEmitter;
class Random;
struct ParticleConfig;

class ParticleSystem : public Node {
 public:
  // A file that cannot be read gives an empty effect (logged) that removes itself at once.
  static std::unique_ptr<ParticleSystem> create(Engine& engine, std::string_view plist);
  ParticleSystem(std::shared_ptr<const ParticleConfig> config, Random& random);
  ~ParticleSystem() override;

  bool isFinished() const;
  size_t particleCount() const;
  const ParticleEmitter& emitter() const { return *emitter_; }
  // Stops emitting; the effect removes itself when the particles alive have died.
  void stopSystem();

  void draw(RenderContext& context, const Affine& nodeToTarget) const override;

 private:
  void advance(float dt);
  std::unique_ptr<ParticleEmitter> emitter_;
};

}  // namespace eng
