// The B-spline curve: its segments, its points and tangents, its ends and a curve of too few
// points.
#include <gtest/gtest.h>

#include "gfx3d/bspline.h"

namespace {

// Control points along x at 1, 2, 3, ... (a straight line: the curve runs at one unit per
// parameter unit) with y at the squares, which tell the segments apart.
std::vector<AnimDot> points(int n) {
  std::vector<AnimDot> out;
  for (int i = 1; i <= n; ++i) out.emplace_back(static_cast<float>(i), static_cast<float>(i * i), -1.0f);
  return out;
}

TEST(BSpline, FourPointsMakeOneSegmentOfThePointsWeightedAverage) {
  CBSpline curve;
  curve.SetPoints4(AnimDot(1, 0, 0), AnimDot(2, 0, 0), AnimDot(3, 0, 0), AnimDot(4, 0, 0));
  EXPECT_EQ(curve.FirstParam(), 0);
  EXPECT_EQ(curve.LastParam(), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f).GetX(), 2.5f);
  EXPECT_FLOAT_EQ(curve.Tangent(0.5f).GetX(), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f).GetX(), 2.0f) << "near, not through, the first point";
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f).GetX(), 3.0f);
}

TEST(BSpline, EachSegmentUsesItsOwnFourPointsAndTheCurveIsClampedToItsEndSegments) {
  CBSpline curve;
  curve.SetPoints(points(6));
  EXPECT_EQ(curve.LastParam(), 3);
  // y of segment k at local u: the weights of the points k..k+3 (squares of k+1..k+4).
  auto segment_y = [](int k, float u) {
    const float v = 1 - u;
    const float w[4] = {v * v * v / 6, (3 * u * u * u - 6 * u * u + 4) / 6,
                        (-3 * u * u * u + 3 * u * u + 3 * u + 1) / 6, u * u * u / 6};
    float y = 0;
    for (int i = 0; i < 4; ++i) y += w[i] * static_cast<float>((k + i + 1) * (k + i + 1));
    return y;
  };
  const struct {
    float t;
    int segment;
    float local;
  } cases[] = {
      {2.5f, 2, 0.5f},   {1.0f, 0, 1.0f},  // a segment's end stays in that segment
      {1.25f, 1, 0.25f}, {3.0f, 2, 1.0f},  // the curve's end
      {-0.5f, 0, -0.5f}, {4.0f, 2, 2.0f},  // outside: the end segments carry on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    const AnimDot p = curve.Evaluate(c.t);
    EXPECT_FLOAT_EQ(p.GetX(), static_cast<float>(c.segment) + 2 + c.local);
    EXPECT_NEAR(p.GetY(), segment_y(c.segment, c.local), 1e-4);
    EXPECT_FLOAT_EQ(p.GetZ(), -1.0f);
    EXPECT_FLOAT_EQ(curve.Tangent(c.t).GetX(), 1.0f);
  }
}

TEST(BSpline, ACurveOfFewerThanFourPointsAnswersTheZeroPoint) {
  CBSpline curve;
  for (int n : {0, 3}) {
    curve.SetPoints(points(n));
    EXPECT_EQ(curve.LastParam(), n - 3);
    for (const AnimDot& p : {curve.Evaluate(0.5f), curve.Tangent(0.5f)}) {
      EXPECT_EQ(p.GetX(), 0.0f);
      EXPECT_EQ(p.GetY(), 0.0f);
      EXPECT_EQ(p.GetZ(), 0.0f);
    }
  }
  EXPECT_EQ(animSpline.LastParam(), -3) << "the program's curve starts empty";
}

}  // namespace
