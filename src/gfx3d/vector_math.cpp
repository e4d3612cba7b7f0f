/*
 * Computes lengths, unit vectors and products; vector_length and normalize both rest on
 * vector_length_squared, so a change there reaches them too.
 */
#include "gfx3d/vector_math.h"

#include <cmath>

float vector_length_squared(const D3DVECTOR& a) { return a.x * a.x + a.y * a.y + a.z * a.z; }

float vector_length(const D3DVECTOR& a) {
  return static_cast<float>(std::sqrt(static_cast<double>(vector_length_squared(a))));
}

// (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
D3DVECTOR normalize(const D3DVECTOR& a) { return a / vector_length(a); }

float dot_product(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DVECTOR cross_product(const D3DVECTOR& a, const D3DVECTOR& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
