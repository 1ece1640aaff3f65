/*
 * Pins down the conventions of the affine transforms and rectangles. In a product the rightmost
 * transform is applied first, positive angles turn clockwise with y pointing up, and rectangles
 * include their edges. Degenerate input has fixed results too: a transform without an inverse and
 * boxes with infinite or NaN edges.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/Math.h"
#include "tests/engine/base/TestSupport.h"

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

TEST(Affine, SingularInverseMapsToTheOrigin) {
  // Scaling x by zero loses that coordinate, so no true inverse exists; the substitute drops the
  // translation as well.
  const Affine flat = Affine::translation(5, 5) * Affine::scaling(0, 1);
  EXPECT_EQ(flat.inverse().apply({12, -3}), Vec2(0, 0));
}

TEST(Affine, BoxAroundATransformedRectangle) {
  const Rect r{0, 0, 20, 10};
  struct Case {
    const char* name;
    Affine t;
    Rect expected;
  };
  // In the last case the half turn gives x from -20 to 0 and y from -10 to 0, and the move by (3,
  // 4) then puts the corner at (-17, -6).
  const Case cases[] = {
      {"identity", Affine::identity(), {0, 0, 20, 10}},
      {"mirrored", Affine::scaling(-1, 2), {-20, 0, 20, 20}},
      {"quarter turn", Affine::rotation(90), {0, -20, 10, 20}},
      {"half turn, moved", Affine::translation(3, 4) * Affine::rotation(180), {-17, -6, 20, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(engtest::nearRect(c.t.applyToRect(r), c.expected, 1e-4f)) << c.name;
  }
}

TEST(Rect, EdgesCountAsInside) {
  const Rect r{10, 20, 30, 40};
  EXPECT_TRUE(r.containsPoint({10, 20}));
  EXPECT_TRUE(r.containsPoint({40, 60}));
  EXPECT_FALSE(r.containsPoint({40.01f, 30}));
  EXPECT_TRUE(r.intersectsRect({40, 60, 5, 5}));  // touching corners
  EXPECT_FALSE(r.intersectsRect({41, 20, 5, 5}));
}

// A box dragged to an infinite point has NaN or infinite edges: it meets nothing, nothing
// meets it, and no point is inside it.
TEST(Rect, ABoxWithANonFiniteEdgeNeverMatches) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const Rect shelf{0, 0, 100, 100};
  // An infinite start with infinite width gives a NaN far edge. The box from 0 to infinity would
  // hold {5, 5} by plain comparison, so comparing edges alone is not enough.
  const Rect boxes[] = {{nan, nan, 10, 10}, {inf, inf, 10, 10}, {-inf, 0, inf, 10}, {0, 0, inf, 10}, {5, 5, nan, 1}};
  for (const Rect& box : boxes) {
    EXPECT_FALSE(shelf.intersectsRect(box)) << box.minX() << "," << box.minY();
    EXPECT_FALSE(box.intersectsRect(shelf)) << box.minX() << "," << box.minY();
    EXPECT_FALSE(box.containsPoint({5, 5}));
  }
  EXPECT_FALSE(shelf.containsPoint({nan, 5}));
  EXPECT_FALSE(shelf.containsPoint({inf, inf}));
}
