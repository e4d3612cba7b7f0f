// Matrix builders and products on the device's row-by-row matrix. Points are row vectors
// multiplied on the left, p' = (x, y, z, 1) × M: a translation lies in row 3 and the projective w
// of a point is its product with column 3. Angles are in radians. All arithmetic is in 32-bit
// floats; sines, cosines and square roots are taken in double precision of the float argument and
// rounded back to a float. Every operation is pure and returns a new matrix.
#pragma once

#include "gfx3d/d3d_records.h"

D3DMATRIX zero_matrix();
D3DMATRIX identity_matrix();

// Applied to row vectors each rotation turns the opposite way to the usual right-handed sense:
// rotation_z_matrix(a) maps (1, 0, 0) to (cos a, −sin a, 0).
D3DMATRIX rotation_x_matrix(float angle);  // (1,1) = (2,2) = cos, (1,2) = −sin, (2,1) = sin
D3DMATRIX rotation_y_matrix(float angle);  // (0,0) = (2,2) = cos, (0,2) = sin, (2,0) = −sin
D3DMATRIX rotation_z_matrix(float angle);  // (0,0) = (1,1) = cos, (0,1) = −sin, (1,0) = sin

D3DMATRIX translation_matrix(const D3DVECTOR& v);
D3DMATRIX translation_matrix(float x, float y, float z);
D3DMATRIX scale_matrix(float x, float y, float z);
D3DMATRIX scale_matrix(const D3DVECTOR& v);
D3DMATRIX scale_matrix(float factor);

// The perspective projection: with c = cos(fov / 2) and s = sin(fov / 2), (0,0) = (1,1) = c,
// (2,2) = Q, (3,2) = −Q near, (2,3) = s and every other element 0, Q = s / (1 − near / far). Depth
// z maps to w = s z, and to 0 at near and 1 at far after the division; there is no aspect factor.
D3DMATRIX projection_matrix(float nearPlane, float farPlane, float fov);

// The left-handed camera at `from` looking at `at`: columns 0, 1 and 2 hold the right, up and view
// axes, row 3 moves `from` to the origin. A roll other than exactly 0.0 then turns the picture
// about the viewing axis: the result is view × rotation_z_matrix(−roll).
D3DMATRIX view_matrix(const D3DVECTOR& from, const D3DVECTOR& at, const D3DVECTOR& up, float roll);

// The orthographic projection: zero except (0,0) = 2 / (right − left), (1,1) = 2 / (top − bottom),
// (2,2) = 1 / (far − near), (3,2) = −near / (far − near) and (3,3) = 1; no translation in x or y.
// Written to `out`, which is also the result.
D3DMATRIX& ortho_matrix(D3DMATRIX& out, float left, float right, float bottom, float top, float nearPlane,
                        float farPlane);

// The product b × a: a point transformed by the result is transformed by b first, then by a. A
// model scaled, then rotated, then moved is multiply_matrices(multiply_matrices(move, turn), scale).
D3DMATRIX multiply_matrices(const D3DMATRIX& a, const D3DMATRIX& b);
D3DMATRIX transpose_matrix(const D3DMATRIX& m);

// The inverse by LU decomposition (Crout's method with partial pivoting, scaled by each row's
// largest element). A singular matrix whose rows are all non-zero gives very large elements (a zero
// pivot is replaced by 1e-20); a matrix with a row of zeros has no pivot and gives the zero matrix.
D3DMATRIX invert_matrix(const D3DMATRIX& m);

// (x, y, z, 1) × M divided by its w (no test for w = 0).
D3DVECTOR transform_point(const D3DVECTOR& a, const D3DMATRIX& m);
// transform_point(a, transpose_matrix(invert_matrix(m))).
D3DVECTOR transform_by_inverse_transpose(const D3DVECTOR& a, const D3DMATRIX& m);
