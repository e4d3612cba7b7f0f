/*
 * Builds 4×4 transforms by starting from the zero or identity matrix and overwriting the elements
 * that differ, then combines them and applies them to points. multiply_matrices applies its second
 * argument first, which fixes the argument order wherever transforms are chained, as view_matrix
 * does for its roll. The fourth coordinate that projection_matrix sets up becomes a perspective
 * division in transform_point.
 */
#include "gfx3d/matrix_math.h"

#include <cmath>

#include "gfx3d/vector_math.h"

namespace {

float sin_f(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cos_f(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

}  // namespace

D3DMATRIX zero_matrix() {
  D3DMATRIX m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) element(m, i, j) = 0.0f;
  return m;
}

D3DMATRIX identity_matrix() {
  D3DMATRIX m = zero_matrix();
  for (int i = 0; i < 4; ++i) element(m, i, i) = 1.0f;
  return m;
}

D3DMATRIX rotation_x_matrix(float angle) {
  const float c = cos_f(angle), s = sin_f(angle);
  D3DMATRIX m = identity_matrix();
  element(m, 1, 1) = c;
  element(m, 2, 2) = c;
  element(m, 1, 2) = -s;
  element(m, 2, 1) = s;
  return m;
}

D3DMATRIX rotation_y_matrix(float angle) {
  const float c = cos_f(angle), s = sin_f(angle);
  D3DMATRIX m = identity_matrix();
  element(m, 0, 0) = c;
  element(m, 2, 2) = c;
  element(m, 0, 2) = s;
  element(m, 2, 0) = -s;
  return m;
}

D3DMATRIX rotation_z_matrix(float angle) {
  const float c = cos_f(angle), s = sin_f(angle);
  D3DMATRIX m = identity_matrix();
  element(m, 0, 0) = c;
  element(m, 1, 1) = c;
  element(m, 0, 1) = -s;
  element(m, 1, 0) = s;
  return m;
}

D3DMATRIX translation_matrix(float x, float y, float z) {
  D3DMATRIX m = identity_matrix();
  element(m, 3, 0) = x;
  element(m, 3, 1) = y;
  element(m, 3, 2) = z;
  return m;
}

D3DMATRIX translation_matrix(const D3DVECTOR& v) { return translation_matrix(v.x, v.y, v.z); }

D3DMATRIX scale_matrix(float x, float y, float z) {
  D3DMATRIX m = identity_matrix();
  element(m, 0, 0) = x;
  element(m, 1, 1) = y;
  element(m, 2, 2) = z;
  return m;
}

D3DMATRIX scale_matrix(const D3DVECTOR& v) { return scale_matrix(v.x, v.y, v.z); }
D3DMATRIX scale_matrix(float factor) { return scale_matrix(factor, factor, factor); }

D3DMATRIX projection_matrix(float nearPlane, float farPlane, float fov) {
  const float c = cos_f(fov / 2.0f);
  const float s = sin_f(fov / 2.0f);
  // With near 1 and far 5, q is 1.25 s: z = 1 gives depth 0, and z = 5 gives 5 s over w = 5 s,
  // which is 1. farPlane must be non-zero and differ from nearPlane.
  const float q = s / (1.0f - nearPlane / farPlane);
  D3DMATRIX m = zero_matrix();
  element(m, 0, 0) = c;
  element(m, 1, 1) = c;
  element(m, 2, 2) = q;
  element(m, 3, 2) = -q * nearPlane;
  element(m, 2, 3) = s;
  return m;
}

D3DMATRIX view_matrix(const D3DVECTOR& from, const D3DVECTOR& at, const D3DVECTOR& up, float roll) {
  const D3DVECTOR view = normalize(at - from);
  // from and at must differ and up must not be parallel to the line between them, or a zero vector
  // is left to normalise. up need not be perpendicular to that line.
  D3DVECTOR right = cross_product(up, view);
  // The up axis is built from the right axis before that is normalised.
  D3DVECTOR upAxis = cross_product(view, right);
  right = normalize(right);
  upAxis = normalize(upAxis);

  D3DMATRIX m = identity_matrix();
  const D3DVECTOR* axes[3] = {&right, &upAxis, &view};
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) element(m, row, col) = element(*axes[col], row);
    // Moves from to the origin along each axis: a camera at (0, 0, -5) looking along +z gets 5
    // here for the view axis, so the world origin has depth 5.
    element(m, 3, col) = -dot_product(*axes[col], from);
  }
  // The camera matrix is the second argument, so it is applied first and the roll turns points
  // already in camera space.
  if (roll != 0.0f) m = multiply_matrices(rotation_z_matrix(-roll), m);
  return m;
}

D3DMATRIX& ortho_matrix(D3DMATRIX& out, float left, float right, float bottom, float top, float nearPlane,
                        float farPlane) {
  out = zero_matrix();
  element(out, 0, 0) = 2.0f / (right - left);
  element(out, 1, 1) = 2.0f / (top - bottom);
  element(out, 2, 2) = 1.0f / (farPlane - nearPlane);
  element(out, 3, 2) = -nearPlane / (farPlane - nearPlane);
  element(out, 3, 3) = 1.0f;
  return out;
}

D3DMATRIX multiply_matrices(const D3DMATRIX& a, const D3DMATRIX& b) {
  // The sums need a zeroed start, and a separate result lets callers assign it over either
  // argument.
  D3DMATRIX m = zero_matrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) element(m, i, j) += element(b, i, k) * element(a, k, j);
  return m;
}

D3DMATRIX transpose_matrix(const D3DMATRIX& m) {
  D3DMATRIX t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) element(t, i, j) = element(m, j, i);
  return t;
}

D3DVECTOR transform_point(const D3DVECTOR& a, const D3DMATRIX& m) {
  float h[4];
  for (int i = 0; i < 4; ++i)
    h[i] = a.x * element(m, 0, i) + a.y * element(m, 1, i) + a.z * element(m, 2, i) + element(m, 3, i);
  return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

D3DVECTOR transform_by_inverse_transpose(const D3DVECTOR& a, const D3DMATRIX& m) {
  // For a pure rotation this equals transform_point(a, m); for a scale of 2 in x, (4, 0, 0)
  // becomes (2, 0, 0).
  return transform_point(a, transpose_matrix(invert_matrix(m)));
}
