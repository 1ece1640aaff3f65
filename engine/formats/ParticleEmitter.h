#pragma once
// The particle simulation, independent of the scene graph: emission at a rate for a duration,
// motion in gravity or radius mode, and size, colour and spin running from their start to
// their finish values over each particle's life.
//
// Positions are in whatever space the source position is given in (the node decides): each
// particle remembers the source position at its birth and moves relative to it, so moving
// the source later does not drag particles already alive. Time is in seconds and moves only
// by update(). The random draws come from the generator given, in a fixed order, so a run is
// reproducible from its seed.

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/formats/ParticleConfig.h"

namespace eng {

struct Particle {
  Vec2 position;   // points, in the source position's space
  float size = 0;  // points (the sprite's side), never negative
  float rotation = 0;  // degrees, clockwise
  Color4 color;    // straight alpha, 0–1
};

class ParticleEmitter {
 public:
  // `config` may be null (an empty effect). `random` is not owned and must outlive the emitter.
  ParticleEmitter(std::shared_ptr<const ParticleConfig> config, Random& random);

  // Ages and moves the particles alive by dt seconds (negative or non-finite counts as 0),
  // removes the dead, then, while the duration lasts, emits at the rate at
  // sourcePosition + random variance. An infinite rate (life 0) emits a full burst at once.
  void update(float dt, Vec2 sourcePosition);

  // Stops emitting; the particles alive live out their lives.
  void stop();
  // Back to the start: no particles, emission time 0, emitting again.
  void reset();

  // Whether emission is over (duration reached, or stop()) and no particle is alive. Never
  // true for a duration of −1 unless stopped.
  bool finished() const { return !emitting_ && particles_.empty(); }
  bool emitting() const { return emitting_; }
  // Seconds of emission time used.
  float elapsed() const { return elapsed_; }

  // Oldest first.
  const std::vector<Particle>& particles() const { return particles_; }
  // The picture to draw each particle with; null when the effect has none.
  const Image* texture() const;
  BlendFunc blend() const { return config_->blend; }
  const ParticleConfig& config() const { return *config_; }

 private:
  struct Motion {
    Vec2 birthSource;  // the source position at birth
    Vec2 offset;       // from birthSource, in the unflipped motion space
    Vec2 velocity;     // gravity mode, points/s
    float radialAcceleration = 0, tangentialAcceleration = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, radiusPerSecond = 0;  // radius mode
    Vec2 centre;       // radius mode: the circle's centre offset from birthSource
    float age = 0, life = 0;
    float startSize = 0, finishSize = 0, startRotation = 0, finishRotation = 0;
    Color4 startColor, finishColor;
  };

  void advance(float dt);
  void emit(float dt, Vec2 sourcePosition);
  void spawn(Vec2 sourcePosition);
  void move(Motion& m, float dt) const;
  void refresh(const Motion& m, Particle& p) const;
  float vary(float base, float variance);
  Color4 varyColor(const Color4& base, const Color4& variance);

  std::shared_ptr<const ParticleConfig> config_;
  Random& random_;
  std::vector<Particle> particles_;
  std::vector<Motion> motion_;
  float elapsed_ = 0;
  float emitCounter_ = 0;
  bool emitting_ = true;
};

}  // namespace eng
