/*
 * Steps an emitter by hand with fixed time steps and a seeded Random, and compares its particles
 * with motion worked out on paper. Configurations are built as plists and parsed, so the meaning
 * of the keys is tested along with the simulation. In the single-particle tests a first update
 * gives birth to the particle and run() then advances its life by a known time. Tests of whole
 * effects count particles or step until the emitter finishes, and the last test draws one particle
 * into a small image.
 */
#include "engine/formats/ParticleEmitter.h"
#include "engine/formats/ParticleDraw.h"

#include <gtest/gtest.h>

#include "tests/engine/formats/FormatsTestSupport.h"
#include "tests/engine/formats/ParticleFixtures.h"

using namespace eng;
using namespace formats_test;

namespace {

std::shared_ptr<const ParticleConfig> config(PlistEntries keys) {
  return ParticleConfig::parse(plistOf(keys), "test.plist", nullptr);
}

// One long-lived particle, emitted on the first update, with no randomness.
PlistEntries single(PlistEntries extra) {
  // At 1000 per second even a step of 1/600 s is worth 1.67 particles, so the first update emits,
  // and the cap of 1 stops a second. A duration of -1 emits without end.
  PlistEntries keys = {{"maxParticles", real(1)}, {"emissionRate", real(1000)}, {"duration", real(-1)},
                       {"particleLifespan", real(10)}};
  // The extra keys go last, so a repeated key has to override the default: the radius case needs
  // its lifespan of 2 s, not 10.
  keys.insert(keys.end(), extra.begin(), extra.end());
  return keys;
}

// Runs `seconds` in steps of dt after the emitting update.
void run(ParticleEmitter& e, float seconds, Vec2 source, float dt = 1 / 600.0f) {
  // Rounds to the nearest step count, since 1 / dt in floats can fall just below 600 and
  // truncation would lose a step.
  for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) e.update(dt, source);
}

}  // namespace

TEST(ParticleEmitter, MovesAsTheKeysSay) {
  const Vec2 source{100, 200};
  // The radius case also sets speed and gravity to show that this mode ignores them. Its particle
  // ends 50 above the source at (100, 200), hence (100, 250).
  struct Case { const char* what; PlistEntries keys; Vec2 after1s; } cases[] = {
      // Up at 100 pt/s against 100 pt/s² of gravity: 100 − 50.
      {"gravity", {{"angle", real(90)}, {"speed", real(100)}, {"gravityy", real(-100)}}, {100, 250}},
      {"gravity, y flipped", {{"angle", real(90)}, {"speed", real(100)}, {"gravityy", real(-100)},
                              {"yCoordFlipped", "<integer>1</integer>"}}, {100, 150}},
      // Along +x at 10 pt/s, pushed outwards at 100 pt/s²: 10 + 50.
      {"radial", {{"speed", real(10)}, {"radialAcceleration", real(100)}}, {160, 200}},
      // From radius 100 at 0° to 0 over 2 s, turning 90°/s: radius 50 at 90° after 1 s.
      {"radius mode", {{"emitterType", "<integer>1</integer>"}, {"maxRadius", real(100)},
                       {"rotatePerSecond", real(90)}, {"particleLifespan", real(2)},
                       {"speed", real(500)}, {"gravityy", real(-500)}}, {100, 250}},
  };
  for (const Case& k : cases) {
    Random random(7);
    ParticleEmitter e(config(single(k.keys)), random);
    // Birth takes its own update, so the run that follows covers one full second of life.
    e.update(1 / 600.0f, source);
    ASSERT_EQ(e.particles().size(), 1u) << k.what;
    run(e, 1, source);
    // The expected points are exact solutions. A simple Euler step at 1/600 s would be off by
    // about 100 / 600 / 2 = 0.08 points, which the tolerance of 0.2 covers.
    EXPECT_TRUE(pointNear(e.particles()[0].position, k.after1s, 0.2f)) << k.what;
  }
}

TEST(ParticleEmitter, TangentialAccelerationTurnsCounterClockwise) {
  Random random(7);
  ParticleEmitter e(config(single({{"speed", real(50)}, {"tangentialAcceleration", real(100)}})), random);
  e.update(0.01f, {0, 0});
  run(e, 0.5f, {0, 0});
  // With angle 0 the particle leaves along +x, where counter-clockwise is +y. Half of 100 × 0.5²
  // is 12.5 points, and the bound of 5 leaves room for the path bending.
  EXPECT_GT(e.particles()[0].position.y, 5);
}

TEST(ParticleEmitter, ParticlesStayWhereTheyWereBornWhenTheSourceMoves) {
  Random random(7);
  ParticleEmitter e(config(single({{"speed", real(0)}})), random);
  e.update(0.1f, {5, 5});
  run(e, 0.5f, {500, 500});
  // With no speed or acceleration nothing may be added to the position, so the comparison is
  // exact.
  EXPECT_EQ(e.particles()[0].position, Vec2(5, 5));
}

TEST(ParticleEmitter, SizeColourAndSpinRunFromStartToFinishOverTheLife) {
  Random random(7);
  ParticleEmitter e(config(single({{"particleLifespan", real(2)}, {"startParticleSize", real(10)},
                                   {"finishParticleSize", real(30)}, {"rotationEnd", real(90)},
                                   {"startColorRed", real(1)}, {"startColorAlpha", real(1)},
                                   {"finishColorBlue", real(1)}})),
                    random);
  e.update(0.001f, {});
  // The emitting update must leave the particle at age 0, still with its exact start size.
  EXPECT_EQ(e.particles()[0].size, 10);
  run(e, 1, {}, 0.01f);
  const Particle& p = e.particles()[0];
  // Halfway through a life of 2 s: size 10 + 20 / 2, rotation 90 / 2, and red, blue and alpha each
  // half way between 0 and 1.
  EXPECT_NEAR(p.size, 20, 1e-3);
  EXPECT_NEAR(p.rotation, 45, 1e-3);
  EXPECT_TRUE(pointNear({p.color.r, p.color.b}, {0.5f, 0.5f}));
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3);
}

TEST(ParticleEmitter, BurstEndsAfterDurationAndTheLongestLife) {
  Random random(3);
  ParticleEmitter e(ParticleConfig::parse(kSparkPlist, "spark.plist", nullptr), random);
  float t = 0, lastEmission = -1;
  size_t peak = 0;
  // The limit of 10 s turns an emitter that never finishes into a failed check instead of a hang.
  while (!e.finished() && t < 10) {
    e.update(1 / 60.0f, {0, 0});
    t += 1 / 60.0f;
    if (e.emitting()) lastEmission = t;
    peak = std::max(peak, e.particles().size());
  }
  EXPECT_TRUE(e.finished());
  // 40 per second over 0.3 s makes about 12 particles, and the earliest can die only after 1 s, so
  // the peak lies far under the cap of 60.
  EXPECT_GT(peak, 5u);
  EXPECT_LE(peak, 60u);
  EXPECT_NEAR(lastEmission, 0.3f - 1 / 60.0f, 0.02f);
  EXPECT_GT(t, 0.3f + 1.0f);          // the shortest life is 1 s
  EXPECT_LE(t, 0.3f + 2.0f + 0.05f);  // the longest is 2 s
}

TEST(ParticleEmitter, LifespanZeroWithVarianceIsAnInstantBurst) {
  Random random(3);
  ParticleEmitter e(config({{"maxParticles", real(50)}, {"duration", real(0.01)}, {"particleLifespanVariance", real(0.5)}}),
                    random);
  e.update(1 / 60.0f, {});
  const size_t born = e.particles().size();
  // Lifespan 0 gives an infinite rate, so all 50 are drawn in one update. Lives range from -0.5 to
  // 0.5 s and roughly half are positive.
  EXPECT_GT(born, 10u);  // those that drew a positive life
  EXPECT_LT(born, 50u);
  // One step of 1/60 s is already longer than the duration of 0.01 s.
  EXPECT_FALSE(e.emitting());
  run(e, 0.6f, {}, 1 / 60.0f);
  EXPECT_TRUE(e.finished());
}

TEST(ParticleEmitter, LifespanZeroWithoutVarianceEmitsNothingAndEnds) {
  Random random(3);
  ParticleEmitter e(config({{"maxParticles", real(50)}, {"duration", real(0.5)}}), random);
  run(e, 0.6f, {}, 1 / 60.0f);
  EXPECT_TRUE(e.particles().empty());
  EXPECT_TRUE(e.finished());
}

TEST(ParticleEmitter, ForeverNeverFinishesAndKeepsToTheRateAndTheCap) {
  Random random(3);
  ParticleEmitter e(config({{"maxParticles", real(100)}, {"duration", real(-1)}, {"particleLifespan", real(2)}}),
                    random);
  run(e, 1, {}, 1 / 60.0f);
  // Nobody dies before 2 s, so after 1 s the count is simply the rate, 50 per second.
  EXPECT_NEAR(double(e.particles().size()), 50, 1);  // 100 / 2 s
  run(e, 60, {}, 1 / 60.0f);
  EXPECT_FALSE(e.finished());
  EXPECT_LE(e.particles().size(), 100u);
  // stop() ends emission only; the living particles still run out their 2 s, so the emitter
  // finishes within 2.1 s.
  e.stop();
  run(e, 2.1f, {}, 1 / 60.0f);
  EXPECT_TRUE(e.finished());
}

TEST(ParticleEmitter, SameSeedSameParticles) {
  const auto spark = ParticleConfig::parse(kSparkPlist, "spark.plist", nullptr);
  // Each call starts a new Random and a new emitter, leaving the seed as the only difference
  // between runs.
  auto positions = [&](uint64_t seed) {
    Random random(seed);
    ParticleEmitter e(spark, random);
    run(e, 0.5f, {50, 50}, 1 / 60.0f);
    std::vector<float> out;
    for (const Particle& p : e.particles()) out.insert(out.end(), {p.position.x, p.position.y, p.size});
    return out;
  };
  EXPECT_EQ(positions(11), positions(11));
  EXPECT_NE(positions(11), positions(12));
}

TEST(ParticleEmitter, SpawnsWithinTheSourceVariance) {
  Random random(5);
  ParticleEmitter e(config({{"maxParticles", real(200)}, {"duration", real(1)}, {"particleLifespan", real(5)},
                            {"emissionRate", real(100000)}, {"sourcePositionVariancex", real(10)},
                            {"sourcePositionVariancey", real(4)}}),
                    random);
  // The rate asks for 1000 particles in this step, so the cap of 200 is filled at once. No speed
  // is set, so they are still at their birth places.
  e.update(0.01f, {100, 100});
  ASSERT_EQ(e.particles().size(), 200u);
  float minX = 1e9, maxX = -1e9;
  for (const Particle& p : e.particles()) {
    EXPECT_LE(std::abs(p.position.x - 100), 10);
    EXPECT_LE(std::abs(p.position.y - 100), 4);
    minX = std::min(minX, p.position.x), maxX = std::max(maxX, p.position.x);
  }
  EXPECT_GT(maxX - minX, 15);  // actually spread, not all at the centre
}

TEST(ParticleDraw, CentresTheScaledTextureOnTheParticle) {
  const Image texture(4, 2, packPixel(255, 255, 255, 255));
  Particle p;
  p.position = {10, 10};
  p.size = 8;  // 4 × 2 texels become 8 × 4 points
  p.color = {1, 0, 0, 1};
  Image target(20, 20, packPixel(0, 0, 0, 0));
  // The transform maps y to 20 - y, from y-up points to image rows. The 8 × 4 picture centred on
  // (10, 10) covers columns 6 to 13 and rows 8 to 11; the checks take two opposite corners and two
  // pixels just outside.
  drawImage(target, toImageDraw(p, texture, BlendFunc::normal(), {1, 0, 0, -1, 0, 20}));
  EXPECT_EQ(target.at(6, 8), packPixel(255, 0, 0, 255));
  EXPECT_EQ(target.at(13, 11), packPixel(255, 0, 0, 255));
  EXPECT_EQ(target.at(5, 10), packPixel(0, 0, 0, 0));
  EXPECT_EQ(target.at(10, 7), packPixel(0, 0, 0, 0));
  p.rotation = 90;  // clockwise: now 4 wide and 8 tall
  // A new target, because the first drawing would still show where the turned picture leaves
  // pixels bare.
  Image turned(20, 20, packPixel(0, 0, 0, 0));
  drawImage(turned, toImageDraw(p, texture, BlendFunc::normal(), {1, 0, 0, -1, 0, 20}, 0.5f));
  // Turned, it covers columns 8 to 11 and rows 6 to 13. The opacity of 0.5 brings alpha 255 to
  // 127.5, rounded to 128.
  EXPECT_EQ(pixelA(turned.at(10, 6)), 128);
  EXPECT_EQ(pixelA(turned.at(6, 10)), 0);
}
