// 3 × 3 float matrices of the small meshes and the prism: nine floats, row by row.
//
// The small-mesh helpers treat points as row vectors (v × M, so in a product the left matrix acts
// first); transform3 returns screen offsets, truncated toward zero with y and z negated because
// screen y grows downwards. transform_vector3 and multiply_matrix3 are the column-vector forms.
#pragma once

#include <cstdint>

using Matrix3 = float[9];

void identity3(float m[9]);
// Angles in radians.
void rotate_x3(float m[9], float angle);  // rows (1, 0, 0), (0, cos, −sin), (0, sin, cos)
void rotate_y3(float m[9], float angle);  // rows (cos, 0, sin), (0, 1, 0), (−sin, 0, cos)
void rotate_z3(float m[9], float angle);  // rows (cos, −sin, 0), (sin, cos, 0), (0, 0, 1)
void scale3(float m[9], float s);         // s on the diagonal
// out = b × a; out may be a or b.
void multiply3(const float a[9], const float b[9], float out[9]);
// (x, y, z) = v × m, each truncated toward zero; y and z negated.
void transform3(const float v[3], const float m[9], int32_t* x, int32_t* y, int32_t* z);

// v = m · v in place (v a column vector).
void transform_vector3(float v[3], const float m[9]);
// out = a · b; out may be a or b.
void multiply_matrix3(float out[9], const float a[9], const float b[9]);
