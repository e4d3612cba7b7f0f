#include "gfx3d/bspline.h"

CBSpline animSpline;

void CBSpline::SetPoints4(const AnimDot& p0, const AnimDot& p1, const AnimDot& p2, const AnimDot& p3) {
  points_ = {p0, p1, p2, p3};
}

void CBSpline::SetPoints(const std::vector<AnimDot>& points) { points_ = points; }

// Steps whole segments off t while it lies inside (0, n), so the local parameter ends in (0, 1];
// outside, t stays as it is on the first segment (t <= 0) or the last (t >= n).
bool CBSpline::segment(float t, size_t* first, float* local) const {
  if (points_.size() < 4) return false;
  const size_t segments = points_.size() - 3;
  const float n = static_cast<float>(segments);
  size_t s = 0;
  if (t >= n) {
    s = segments - 1;
    t -= static_cast<float>(s);
  } else if (t > 0) {
    while (t > 1.0f && s + 1 < segments) {
      ++s;
      t -= 1.0f;
    }
  }
  *first = s;
  *local = t;
  return true;
}

AnimDot CBSpline::weigh(size_t first, const float (&w)[4]) const {
  AnimDot p(0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    const AnimDot& q = points_[first + i];
    p.x += w[i] * q.GetX();
    p.y += w[i] * q.GetY();
    p.z += w[i] * q.GetZ();
  }
  return p;
}

AnimDot CBSpline::Evaluate(float t) const {
  size_t first = 0;
  if (!segment(t, &first, &t)) return AnimDot(0, 0, 0);
  const float u = 1.0f - t, t2 = t * t, t3 = t2 * t;
  const float w[4] = {u * u * u / 6.0f, (3 * t3 - 6 * t2 + 4) / 6.0f, (-3 * t3 + 3 * t2 + 3 * t + 1) / 6.0f, t3 / 6.0f};
  return weigh(first, w);
}

AnimDot CBSpline::Tangent(float t) const {
  size_t first = 0;
  if (!segment(t, &first, &t)) return AnimDot(0, 0, 0);
  const float u = 1.0f - t, t2 = t * t;
  const float w[4] = {-u * u / 2.0f, (3 * t2 - 4 * t) / 2.0f, (-9 * t2 + 6 * t + 3) / 6.0f, t2 / 2.0f};
  return weigh(first, w);
}
