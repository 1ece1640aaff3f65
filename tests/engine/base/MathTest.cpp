#include <gtest/gtest.h>

#include "engine/base/Math.h"

using namespace eng;

TEST(Affine, InverseRoundTrip) {
  const Affine t = Affine::translation(10, -4) * Affine::rotation(30) * Affine::scaling(2, -0.5f);
  const Vec2 p{3, 7};
  const Vec2 back = t.inverse().apply(t.apply(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(Affine, RotationIsClockwise) {
  const Vec2 p = Affine::rotation(90).apply({1, 0});
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, -1, 1e-6);
}
