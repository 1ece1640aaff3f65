#pragma once
// A particle effect from a particle property-list file. It starts when created and, when its
// duration is over and its last particle has died, removes itself from its parent. Particles
// are emitted at the node's position and then move freely in the parent's space.

#include <memory>
#include <string_view>

#include "engine/scene/Node.h"

namespace eng {

class Engine;
class ParticleEmitter;
struct ParticleConfig;

class ParticleSystem : public Node {
 public:
  // A file that cannot be read gives an empty effect (logged) that removes itself at once.
  static std::unique_ptr<ParticleSystem> create(Engine& engine, std::string_view plist);
  ~ParticleSystem() override;

  bool isFinished() const;
  size_t particleCount() const;
  void draw(RenderContext& context, const Affine& nodeToTarget) const override;

 private:
  ParticleSystem() = default;
  void advance(float dt);

  std::unique_ptr<ParticleEmitter> emitter_;
};

}  // namespace eng
