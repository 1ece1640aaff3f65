/*
 * Simulates one effect with two parallel vectors: motion_ holds the state that drives a particle,
 * particles_ what is drawn, and an index means the same particle in both. update first advances
 * the living, which frees the places of the dead, then emits into the room left. spawn makes all
 * random draws at birth; move and refresh are deterministic afterwards.
 */
#include "engine/formats/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

Vec2 direction(float degrees) {
  const float r = degrees * kRadiansPerDegree;
  return {std::cos(r), std::sin(r)};
}

float lerp(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace

// A null config is replaced by a default one, so the other methods dereference config_ unchecked.
ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleConfig> config, Random& random)
    : config_(config ? std::move(config) : std::make_shared<const ParticleConfig>()), random_(random) {
  // Reserves at most 1024 places; the vectors grow if more particles are really alive.
  const size_t expected = size_t(std::clamp(config_->maxParticles, 0, 1024));
  particles_.reserve(expected);
  motion_.reserve(expected);
  reset();
}

// The generator is not reseeded, so a second run continues its sequence.
void ParticleEmitter::reset() {
  particles_.clear();
  motion_.clear();
  elapsed_ = 0;
  emitCounter_ = 0;
  // With duration 0 or no particles nothing is ever emitted, and finished() is true at once.
  emitting_ = config_->maxParticles > 0 && config_->duration != 0;
}

void ParticleEmitter::stop() { emitting_ = false; }

const Image* ParticleEmitter::texture() const {
  return config_->texture && !config_->texture->empty() ? config_->texture.get() : nullptr;
}

void ParticleEmitter::update(float dt, Vec2 sourcePosition) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  // Advancing comes first, so particles born in this step start at age 0 and are not moved until
  // the next.
  advance(dt);
  if (emitting_) emit(dt, sourcePosition);
}

void ParticleEmitter::advance(float dt) {
  // Survivors slide down over the dead in both vectors, which keeps them oldest first. If the
  // second of three dies, the third moves from index 2 to 1 and both sizes become 2.
  size_t kept = 0;
  for (size_t i = 0; i < motion_.size(); ++i) {
    Motion& m = motion_[i];
    m.age += dt;
    if (m.age >= m.life) continue;
    move(m, dt);
    refresh(m, particles_[i]);
    if (kept != i) {
      motion_[kept] = m;
      particles_[kept] = particles_[i];
    }
    ++kept;
  }
  motion_.resize(kept);
  particles_.resize(kept);
}

void ParticleEmitter::emit(float dt, Vec2 sourcePosition) {
  const ParticleConfig& c = *config_;
  const bool forever = c.duration < 0;
  // Only time inside the duration emits: with duration 1, elapsed 0.75 and dt 0.5, the window is
  // 0.25.
  const float window = forever ? dt : std::min(dt, c.duration - elapsed_);
  elapsed_ = forever ? elapsed_ + dt : std::min(elapsed_ + dt, c.duration);
  const size_t room = size_t(c.maxParticles) - std::min(particles_.size(), size_t(c.maxParticles));
  size_t count = room;  // an infinite rate is an instant burst
  if (std::isfinite(c.emissionRate)) {
    // The fraction carries over: at 10 per second and 0.25 s steps the counter reaches 2.5, emits
    // 2, then reaches 3.0 and emits 3. Whole particles that find no room are dropped, not saved.
    emitCounter_ += c.emissionRate * window;
    const float whole = std::floor(emitCounter_);
    emitCounter_ -= whole;
    // The inner minimum bounds the float before it is cast to size_t.
    count = std::min(room, size_t(std::min(whole, float(c.maxParticles))));
  }
  for (size_t i = 0; i < count; ++i) spawn(sourcePosition);
  if (!forever && elapsed_ >= c.duration) emitting_ = false;
}

float ParticleEmitter::vary(float base, float variance) { return base + variance * random_.symmetric(); }

Color4 ParticleEmitter::varyColor(const Color4& base, const Color4& variance) {
  auto channel = [&](float b, float v) { return std::clamp(vary(b, v), 0.0f, 1.0f); };
  const float r = channel(base.r, variance.r), g = channel(base.g, variance.g);
  const float b = channel(base.b, variance.b), a = channel(base.a, variance.a);
  return {r, g, b, a};
}

// The order of the draws is part of the result: reordering them changes what a given seed
// produces.
void ParticleEmitter::spawn(Vec2 sourcePosition) {
  const ParticleConfig& c = *config_;
  Motion m;
  m.life = vary(c.lifespan, c.lifespanVariance);
  // refresh and the radius speed below divide by life, so it must be positive.
  if (!(m.life > 0)) return;  // a particle of no life is never seen
  m.birthSource = sourcePosition;
  const float spawnX = vary(0, c.sourcePositionVariance.x), spawnY = vary(0, c.sourcePositionVariance.y);
  m.startSize = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
  m.finishSize = std::max(0.0f, vary(c.finishSize, c.finishSizeVariance));
  m.startRotation = vary(c.rotationStart, c.rotationStartVariance);
  m.finishRotation = vary(c.rotationEnd, c.rotationEndVariance);
  m.startColor = varyColor(c.startColor, c.startColorVariance);
  m.finishColor = varyColor(c.finishColor, c.finishColorVariance);
  const float angle = vary(c.angle, c.angleVariance);
  if (c.mode == ParticleConfig::Mode::Gravity) {
    m.offset = {spawnX, spawnY};
    m.velocity = direction(angle) * vary(c.speed, c.speedVariance);
    m.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
    m.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);
  } else {
    m.centre = {spawnX, spawnY};
    m.angle = angle;
    m.radius = vary(c.maxRadius, c.maxRadiusVariance);
    // From radius 100 to 20 over 4 seconds is -20 per second.
    m.radiusPerSecond = (vary(c.minRadius, c.minRadiusVariance) - m.radius) / m.life;
    m.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVariance);
    m.offset = m.centre + direction(m.angle) * m.radius;
  }
  motion_.push_back(m);
  particles_.emplace_back();
  refresh(m, particles_.back());
}

void ParticleEmitter::move(Motion& m, float dt) const {
  const ParticleConfig& c = *config_;
  if (c.mode == ParticleConfig::Mode::Radius) {
    m.angle += m.degreesPerSecond * dt;
    m.radius += m.radiusPerSecond * dt;
    m.offset = m.centre + direction(m.angle) * m.radius;
    return;
  }
  const float distance = m.offset.length();
  // Exactly at the source there is no outward direction, so both accelerations are zero there.
  const Vec2 radial = distance > 0 ? m.offset / distance : Vec2();
  const Vec2 tangential{-radial.y, radial.x};  // counter-clockwise about the source
  const Vec2 acceleration = c.gravity + radial * m.radialAcceleration + tangential * m.tangentialAcceleration;
  // Velocity changes first and the new value moves the particle; swapping the lines would alter
  // every path.
  m.velocity += acceleration * dt;
  m.offset += m.velocity * dt;
}

void ParticleEmitter::refresh(const Motion& m, Particle& p) const {
  const float f = std::clamp(m.age / m.life, 0.0f, 1.0f);
  const bool flip = config_->yFlipped;
  // Only the output is mirrored, while m.offset stays unflipped. Mirroring reverses the sense of
  // turning, hence the negated rotation below.
  p.position = m.birthSource + Vec2(m.offset.x, flip ? -m.offset.y : m.offset.y);
  p.size = std::max(0.0f, lerp(m.startSize, m.finishSize, f));
  const float rotation = lerp(m.startRotation, m.finishRotation, f);
  p.rotation = flip ? -rotation : rotation;
  p.color = {lerp(m.startColor.r, m.finishColor.r, f), lerp(m.startColor.g, m.finishColor.g, f),
             lerp(m.startColor.b, m.finishColor.b, f), lerp(m.startColor.a, m.finishColor.a, f)};
}

}  // namespace eng
