#pragma once
// How an animated value travels from one key to the next.
//
// Every notation of the skeleton files is brought to one absolute form at load: Bézier
// control points in the timeline's own units (time in seconds, value in degrees, points,
// scale factor or colour 0–1), with P0 = (t0, v0) and P3 = (t1, v1) taken from the keys.

#include <cstdint>

namespace eng {

struct Curve {
  enum class Kind : uint8_t { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;  // Bezier only: P1 = (cx1, cy1), P2 = (cx2, cy2)

  static Curve linear() { return {}; }
  static Curve stepped() { return {Kind::Stepped}; }
  // From fractions (0–1) of the time span and of the value change between the two keys.
  static Curve fromFractions(float fx1, float fy1, float fx2, float fy2, float t0, float v0,
                             float t1, float v1);
};

// The value at time t, t0 <= t <= t1 (clamped otherwise). Stepped holds v0 until t1.
// Control times are clamped into [t0, t1] so that the curve stays a function of time.
float sampleCurve(const Curve& curve, float t0, float v0, float t1, float v1, float t);

}  // namespace eng
