// CBSpline: a uniform cubic B-spline over a list of 3D control points. n points give n − 3
// segments; the parameter runs from 0 to n − 3, segment k covering k to k + 1 and using the points
// k to k + 3. The curve passes near, not through, its points. Outside (0, n − 3) it continues its
// first or last segment's polynomial, so Evaluate(0) and Evaluate(n − 3) are the curve's ends.
// With fewer than four points there is no curve: Evaluate and Tangent answer the zero point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx3d/anim_item_types.h"

class CBSpline {
 public:
  CBSpline() = default;

  // The control points become exactly these.
  void SetPoints4(const AnimDot& p0, const AnimDot& p1, const AnimDot& p2, const AnimDot& p3);
  void SetPoints(const std::vector<AnimDot>& points);

  int32_t FirstParam() const { return 0; }
  int32_t LastParam() const { return static_cast<int32_t>(points_.size()) - 3; }

  // The curve point at parameter t.
  AnimDot Evaluate(float t) const;
  // The derivative of the curve with respect to t.
  AnimDot Tangent(float t) const;

 private:
  // The first of the segment's four points and the local parameter; false without a segment.
  bool segment(float t, size_t* first, float* local) const;
  AnimDot weigh(size_t first, const float (&w)[4]) const;

  std::vector<AnimDot> points_;
};

// The program's one curve object, empty; nothing uses it yet.
extern CBSpline animSpline;
