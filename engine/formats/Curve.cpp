/*
 * Evaluates the value between two animation keys. For a Bézier, time is itself a cubic of the
 * curve parameter, so sampling first finds the parameter for the wanted time and then evaluates
 * the value cubic there.
 */
#include "engine/formats/Curve.h"

#include <algorithm>

namespace eng {

// With keys (1, 10) and (3, 30), the fractions 0.25 and 0.5 give the control point (1.5, 20).
Curve Curve::fromFractions(float fx1, float fy1, float fx2, float fy2, float t0, float v0, float t1,
                           float v1) {
  const float dt = t1 - t0, dv = v1 - v0;
  return {Kind::Bezier, t0 + fx1 * dt, v0 + fy1 * dv, t0 + fx2 * dt, v0 + fy2 * dv};
}

namespace {
float cubic(float p0, float p1, float p2, float p3, float s) {
  const float r = 1 - s;
  return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

// The curve parameter whose time is t; x(s) is monotonic once the controls lie in [t0, t1].
float solveParameter(float t0, float x1, float x2, float t1, float t) {
  float lo = 0, hi = 1;
  // Bisection keeps the answer between lo and hi; 30 halvings go past float precision, and flat
  // stretches of the curve do no harm.
  for (int i = 0; i < 30; ++i) {
    const float mid = (lo + hi) / 2;
    (cubic(t0, x1, x2, t1, mid) < t ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}
}  // namespace

float sampleCurve(const Curve& curve, float t0, float v0, float t1, float v1, float t) {
  // Tested first, so keys at the same time yield the later value and the division and clamps below
  // see t0 < t1.
  if (t >= t1 || t1 <= t0) return v1;
  if (t <= t0) return v0;
  switch (curve.kind) {
    case Curve::Kind::Stepped: return v0;
    case Curve::Kind::Linear: return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
    case Curve::Kind::Bezier: break;
  }
  // Only times are clamped; control values may overshoot v0 and v1.
  const float x1 = std::clamp(curve.cx1, t0, t1), x2 = std::clamp(curve.cx2, t0, t1);
  return cubic(v0, curve.cy1, curve.cy2, v1, solveParameter(t0, x1, x2, t1, t));
}

}  // namespace eng
