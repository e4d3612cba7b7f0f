/*
 * Builds and applies 3 x 3 matrices stored row by row. The products and transforms collect their
 * result in a local array or matrix before writing it, so an output may share storage with an
 * input.
 */
#include "gfx3d/matrix3.h"

#include <cmath>
#include <cstring>

void identity3(float m[9]) { scale3(m, 1.0f); }

void scale3(float m[9], float s) {
  // The diagonal lies at indices 0, 4 and 8, the multiples of 4.
  for (int i = 0; i < 9; ++i) m[i] = i % 4 == 0 ? s : 0.0f;
}

void rotate_x3(float m[9], float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float r[9] = {1, 0, 0, 0, c, -s, 0, s, c};
  std::memcpy(m, r, sizeof r);
}

void rotate_y3(float m[9], float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float r[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
  std::memcpy(m, r, sizeof r);
}

void rotate_z3(float m[9], float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float r[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  std::memcpy(m, r, sizeof r);
}

void multiply_matrix3(float out[9], const float a[9], const float b[9]) {
  float t[9];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += a[3 * row + k] * b[3 * k + col];
      t[3 * row + col] = sum;
    }
  std::memcpy(out, t, sizeof t);
}

// The factors are swapped: for row vectors v x (b x a) applies b first, then a.
void multiply3(const float a[9], const float b[9], float out[9]) { multiply_matrix3(out, b, a); }

void transform3(const float v[3], const float m[9], int32_t* x, int32_t* y, int32_t* z) {
  float r[3];
  // Each result takes a column of m, where transform_vector3 takes a row. A sum of 2.7 becomes 2
  // in x but -2 in y or z.
  for (int col = 0; col < 3; ++col) r[col] = v[0] * m[col] + v[1] * m[3 + col] + v[2] * m[6 + col];
  *x = static_cast<int32_t>(r[0]);
  *y = -static_cast<int32_t>(r[1]);
  *z = -static_cast<int32_t>(r[2]);
}

void transform_vector3(float v[3], const float m[9]) {
  float r[3];
  for (int row = 0; row < 3; ++row) r[row] = m[3 * row] * v[0] + m[3 * row + 1] * v[1] + m[3 * row + 2] * v[2];
  std::memcpy(v, r, sizeof r);
}
