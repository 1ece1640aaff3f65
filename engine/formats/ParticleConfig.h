#pragma once
// A particle effect as read from its XML property list. Immutable; shared by emitters.
//
// Units: points, seconds, degrees. Angles (emission direction, radius-mode angle and
// rotatePerSecond) run counter-clockwise from +x in the y-up space; particle sprite
// rotation (rotationStart/End) is in the engine's clockwise degrees. Colours are straight
// alpha, 0–1. "X ± XVariance" means X plus Variance × a uniform draw in [-1, 1).

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Rasterizer.h"

namespace eng {

class AssetPaths;

struct ParticleConfig {
  enum class Mode { Gravity, Radius };

  Mode mode = Mode::Gravity;          // emitterType 0 / 1
  int maxParticles = 0;               // alive at once
  float duration = 0;                 // seconds of emission; negative (−1) = for ever
  float emissionRate = 0;             // particles/s: emissionRate, else maxParticles / life;
                                      // infinite when the life is 0 (an instant burst)
  Vec2 sourcePosition;                // where the tool placed it (informational)
  Vec2 sourcePositionVariance;        // spawn offset ±, points
  float lifespan = 0, lifespanVariance = 0;  // seconds
  float angle = 0, angleVariance = 0;        // degrees

  // Gravity mode.
  float speed = 0, speedVariance = 0;  // points/s
  Vec2 gravity;                        // points/s²
  float radialAcceleration = 0, radialAccelerationVariance = 0;          // points/s², outwards
  float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;  // points/s², counter-clockwise

  // Radius mode: the particle circles the source from maxRadius to minRadius over its life.
  float maxRadius = 0, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees/s, counter-clockwise

  float startSize = 0, startSizeVariance = 0;    // points
  float finishSize = 0, finishSizeVariance = 0;  // points
  float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise
  float rotationEnd = 0, rotationEndVariance = 0;
  Color4 startColor{0, 0, 0, 0}, startColorVariance{0, 0, 0, 0};
  Color4 finishColor{0, 0, 0, 0}, finishColorVariance{0, 0, 0, 0};

  // The file's GL blend numbers, and the blend to draw with. The engine's pictures are
  // premultiplied, so a SRC_ALPHA source factor (written for straight-alpha pictures)
  // becomes ONE: 770/771 draws as 1/771, 770/1 as 1/1.
  int blendSourceGl = 1, blendDestinationGl = 771;
  BlendFunc blend;

  bool yFlipped = false;        // yCoordFlipped 1: the motion is mirrored in y
  std::string configName;
  std::string textureFileName;  // as written in the file
  std::shared_ptr<const Image> texture;  // never null; empty when there is no usable picture

  // Whether the file loaded; an empty config emits nothing.
  bool empty() const { return maxParticles <= 0; }

  // Parses the property list. `plistName` names the file in log lines and is the base for
  // textureFileName (its folder); `assets` resolves that file (null: embedded data only,
  // and a named file is quietly not read).
  // Never null: malformed input gives one log line and an empty config.
  static std::shared_ptr<const ParticleConfig> parse(std::string_view xml, std::string_view plistName,
                                                     const AssetPaths* assets);
  static std::shared_ptr<const ParticleConfig> load(const AssetPaths& assets, std::string_view plistName);
};

}  // namespace eng
