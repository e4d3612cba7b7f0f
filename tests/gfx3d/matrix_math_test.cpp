/*
 * Checks the vector and matrix helpers, largely by sending points through a matrix and comparing
 * where they land. Points are row vectors: a translation sits in the fourth row, and in a product
 * the second matrix acts first. The camera cases build view and projection matrices and pin down
 * handedness, roll and depth range, while the inverse cases cover row exchange as well as singular
 * input. Shared state comes in at one place, the module's projection matrix, which is read under a
 * reset.
 */
#include "gfx3d/matrix_math.h"

#include <cmath>

#include <gtest/gtest.h>

#include "gfx3d/projection.h"
#include "gfx3d/reset.h"
#include "gfx3d/vector_math.h"
#include "support/testsupport.h"

namespace {

// The tolerance is absolute and suits results of about 1 to 10; a longer chain of roundings passes
// its own larger one.
constexpr float kEps = 1e-5f;

void expect_near(const D3DVECTOR& got, const D3DVECTOR& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

void expect_identity(const D3DMATRIX& m, float eps) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(element(m, i, j), i == j ? 1.0f : 0.0f, eps) << i << "," << j;
}

D3DMATRIX from_rows(const float (&v)[16]) {
  D3DMATRIX m;
  // Index 6 goes to row 1, column 2, so the list reads like the matrix on paper.
  for (int i = 0; i < 16; ++i) element(m, i / 4, i % 4) = v[i];
  return m;
}

TEST(MatrixRecords, ElementsAreStoredRowByRow) {
  D3DMATRIX m = zero_matrix();
  element(m, 0, 1) = 2.0f;
  element(m, 1, 0) = 5.0f;
  element(m, 3, 2) = 7.0f;
  // The record's names count from 1 and element() from 0, so (0, 1) is _12.
  EXPECT_EQ(m._12, 2.0f);
  EXPECT_EQ(m._21, 5.0f);
  EXPECT_EQ(m._43, 7.0f);
  const D3DVECTOR v{1, 2, 3};
  EXPECT_EQ(element(v, 0), 1.0f);
  EXPECT_EQ(element(v, 2), 3.0f);
}

TEST(MatrixRecords, ScreenVertexTakesThePositionAndTheFiveValues) {
  const D3DTLVERTEX v = tl_vertex({10, 20, 0.5f}, 0.25f, 0xFF102030, 0x01020304, 0.75f, 1.0f);
  EXPECT_EQ(v.sx, 10.0f);
  EXPECT_EQ(v.sy, 20.0f);
  EXPECT_EQ(v.sz, 0.5f);
  EXPECT_EQ(v.rhw, 0.25f);
  EXPECT_EQ(v.color, 0xFF102030u);
  EXPECT_EQ(v.specular, 0x01020304u);
  EXPECT_EQ(v.tu, 0.75f);
  EXPECT_EQ(v.tv, 1.0f);
}

TEST(VectorMath, OperationsFollowTheirFormulas) {
  const D3DVECTOR a{1, 2, 3}, b{4, -5, 6};
  expect_near(a - b, {-3, 7, -3});
  expect_near(b / 2.0f, {2, -2.5f, 3});
  EXPECT_FLOAT_EQ(vector_length_squared(a), 14.0f);
  EXPECT_FLOAT_EQ(vector_length({3, 4, 0}), 5.0f);
  expect_near(normalize({0, 3, 4}), {0, 0.6f, 0.8f});
  EXPECT_FLOAT_EQ(dot_product(a, b), 4 - 10 + 18);
  expect_near(cross_product({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  expect_near(cross_product(a, b), {2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4});
}

TEST(MatrixMath, RotationsTurnRowVectorsAgainstTheRightHandedSense) {
  const float a = 0.3f;
  const float c = std::cos(a), s = std::sin(a);
  // A positive angle carries x towards -y, y towards -z and, about the y axis, x towards +z, each
  // the reverse of the right-handed turn.
  expect_near(transform_point({1, 0, 0}, rotation_z_matrix(a)), {c, -s, 0});
  expect_near(transform_point({0, 1, 0}, rotation_x_matrix(a)), {0, c, -s});
  expect_near(transform_point({1, 0, 0}, rotation_y_matrix(a)), {c, 0, s});
}

TEST(MatrixMath, BuildersSetTheirElements) {
  const D3DMATRIX t = translation_matrix(D3DVECTOR{1, 2, 3});
  EXPECT_EQ(element(t, 3, 0), 1.0f);
  EXPECT_EQ(element(t, 3, 2), 3.0f);
  EXPECT_EQ(element(t, 3, 3), 1.0f);
  expect_near(transform_point({1, 1, 1}, translation_matrix(1, 2, 3)), {2, 3, 4});
  expect_near(transform_point({1, 1, 1}, scale_matrix(2, 3, 4)), {2, 3, 4});
  expect_near(transform_point({1, 1, 1}, scale_matrix(D3DVECTOR{2, 3, 4})), {2, 3, 4});
  expect_near(transform_point({1, 2, 3}, scale_matrix(2)), {2, 4, 6});
  // A uniform scale must leave the w element at 1; were it 2, the division by w would cancel the
  // scale.
  EXPECT_EQ(element(scale_matrix(2), 3, 3), 1.0f);
  expect_identity(identity_matrix(), 0);
}

TEST(MatrixMath, ProductAppliesTheSecondMatrixFirst) {
  const D3DVECTOR t{3, -4, 5};
  // The origin is turned first (and stays), then moved: it lands on t, not on the turned t.
  expect_near(transform_point({0, 0, 0}, multiply_matrices(translation_matrix(t), rotation_z_matrix(0.7f))), t);
  // Scaled, then turned, then moved.
  const D3DMATRIX world = multiply_matrices(
      multiply_matrices(translation_matrix(10, 0, 0), rotation_z_matrix(1.5707964f)), scale_matrix(2));
  // (1, 0, 0) is scaled to (2, 0, 0), the quarter turn takes it to (0, -2, 0) and the move to (10,
  // -2, 0).
  expect_near(transform_point({1, 0, 0}, world), {10, -2, 0});
}

TEST(MatrixMath, TransposeSwapsRowsAndColumns) {
  const D3DMATRIX m = from_rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const D3DMATRIX t = transpose_matrix(m);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(element(t, i, j), element(m, j, i));
}

TEST(MatrixMath, TransformPointDividesByW) {
  D3DMATRIX m = identity_matrix();
  // With the corner at 2, w comes out as 2 and every component is halved.
  element(m, 3, 3) = 2.0f;
  expect_near(transform_point({2, 4, 6}, m), {1, 2, 3});
}

TEST(CameraMatrices, ViewFromMinusTwelveIsTheIdentityMovedTwelveAhead) {
  const D3DMATRIX v = view_matrix({0, 0, -12}, {0, 0, 0}, {0, 1, 0}, 0.0f);
  D3DMATRIX want = identity_matrix();
  // The camera stands 12 behind the origin, so the origin lies 12 ahead of it in view space.
  element(want, 3, 2) = 12.0f;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(element(v, i, j), element(want, i, j), kEps) << i << "," << j;
}

TEST(CameraMatrices, AnyRollButExactlyZeroTurnsThePictureAboutTheViewAxis) {
  const D3DVECTOR from{0, 0, -12}, at{0, 0, 0}, up{0, 1, 0};
  const D3DMATRIX plain = view_matrix(from, at, up, 0.0f);
  // A roll of 1e-30 leaves tiny off-diagonal elements that plain lacks, so the exact comparison
  // tells whether the roll was applied.
  for (const float roll : {0.5f, 1e-30f, -0.25f}) {
    const D3DMATRIX rolled = view_matrix(from, at, up, roll);
    // The view acts first and the roll after it, in camera space, with its sign reversed.
    const D3DMATRIX want = multiply_matrices(rotation_z_matrix(-roll), plain);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(element(rolled, i / 4, i % 4), element(want, i / 4, i % 4)) << roll;
  }
  // A quarter roll turns the camera's right axis into its up axis.
  expect_near(transform_point({1, 0, 0}, view_matrix(from, at, up, 1.5707964f)), {0, 1, 12});
}

TEST(CameraMatrices, ViewAxesAreBuiltLeftHanded) {
  // Looking along +x from the origin: the world's +z is to the camera's left, so -z is right.
  const D3DMATRIX v = view_matrix({0, 0, 0}, {5, 0, 0}, {0, 1, 0}, 0.0f);
  expect_near(transform_point({0, 0, -1}, v), {1, 0, 0});
  expect_near(transform_point({0, 1, 0}, v), {0, 1, 0});
  expect_near(transform_point({2, 0, 0}, v), {0, 0, 2});
}

TEST(CameraMatrices, TheGameProjection) {
  const D3DMATRIX p = projection_matrix(2.0f, 50.0f, 1.042f);
  const float s = static_cast<float>(std::sin(0.521)), c = static_cast<float>(std::cos(0.521));
  EXPECT_EQ(element(p, 3, 3), 0.0f);
  EXPECT_FLOAT_EQ(element(p, 2, 3), s);
  EXPECT_FLOAT_EQ(element(p, 0, 0), c);
  EXPECT_FLOAT_EQ(element(p, 1, 1), c);
  // Here q = s / 0.96. At z = 2 the depth is 2q - 2q = 0; at z = 50 it is 48q divided by w = 50s,
  // and 48 / (0.96 * 50) = 1.
  const float q = s / (1.0f - 2.0f / 50.0f);
  EXPECT_FLOAT_EQ(element(p, 2, 2), q);
  EXPECT_FLOAT_EQ(element(p, 3, 2), -q * 2.0f);
  // Depth 0 at the near plane and 1 at the far plane.
  EXPECT_NEAR(transform_point({0, 0, 2}, p).z, 0.0f, kEps);
  EXPECT_NEAR(transform_point({0, 0, 50}, p).z, 1.0f, kEps);
}

TEST(CameraMatrices, OrthoWritesItsOutMatrix) {
  D3DMATRIX out = identity_matrix();
  // The matrix may hold old values: this 9 must be gone afterwards, and as -10 and 10 are
  // symmetric the x offset becomes 0.
  element(out, 3, 0) = 9.0f;
  const D3DMATRIX& r = ortho_matrix(out, -10, 10, -7, 7, 2, 16);
  EXPECT_EQ(&r, &out);
  EXPECT_FLOAT_EQ(element(out, 0, 0), 0.1f);
  EXPECT_FLOAT_EQ(element(out, 1, 1), 2.0f / 14.0f);
  EXPECT_FLOAT_EQ(element(out, 2, 2), 1.0f / 14.0f);
  EXPECT_FLOAT_EQ(element(out, 3, 2), -2.0f / 14.0f);
  EXPECT_EQ(element(out, 3, 3), 1.0f);
  EXPECT_EQ(element(out, 3, 0), 0.0f);
  EXPECT_EQ(element(out, 2, 3), 0.0f);
}

TEST(CameraMatrices, ProjectionIsZeroUntilBuilt) {
  gh2test::ResetState state{reset_gfx3d_state};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(element(projectionMatrix, i / 4, i % 4), 0.0f);
}

TEST(MatrixInverse, OfTheIdentityIsTheIdentity) { expect_identity(invert_matrix(identity_matrix()), 0); }

TEST(MatrixInverse, TimesTheInputIsTheIdentityWhenRowsMustBeExchanged) {
  // A zero top-left element and small leading entries force pivoting in every column.
  const D3DMATRIX m = from_rows({0, 2, 1, 3, 1, 0, 4, 1, 5, 1, 0, 2, 2, 3, 1, 0});
  const D3DMATRIX inv = invert_matrix(m);
  expect_identity(multiply_matrices(inv, m), kEps);
  expect_identity(multiply_matrices(m, inv), kEps);
}

TEST(MatrixInverse, UndoesAWorldTransform) {
  const D3DMATRIX world = multiply_matrices(multiply_matrices(translation_matrix(4, -2, 7), rotation_y_matrix(0.8f)),
                                            scale_matrix(1.5f, 0.5f, 2.0f));
  const D3DVECTOR p{1, 2, 3};
  // Three factors and an inversion add up their rounding errors, hence the wider tolerance of
  // 1e-4.
  expect_near(transform_point(transform_point(p, world), invert_matrix(world)), p, 1e-4f);
}

TEST(MatrixInverse, AMatrixWithARowOfZerosGivesTheZeroMatrix) {
  for (int zeroRow = 0; zeroRow < 4; ++zeroRow) {
    D3DMATRIX m = from_rows({1, 2, 3, 4, 2, 1, 0, 3, 0, 5, 1, 1, 3, 0, 2, 1});
    // A zero row is answered with zeros throughout rather than the huge elements of the next case.
    // Such a result is no use to transform_point, as w would come out as 0.
    for (int j = 0; j < 4; ++j) element(m, zeroRow, j) = 0.0f;
    const D3DMATRIX inv = invert_matrix(m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(element(inv, i / 4, i % 4), 0.0f) << "row " << zeroRow;
  }
}

TEST(MatrixInverse, ASingularMatrixGivesLargeElementsInsteadOfFailing) {
  // Rows 0 and 2 are equal: the last pivot is 0 and becomes 1e-20.
  const D3DMATRIX m = from_rows({1, 2, 3, 4, 0, 1, 0, 2, 1, 2, 3, 4, 2, 0, 1, 1});
  const D3DMATRIX inv = invert_matrix(m);
  float largest = 0;
  // Dividing by a pivot of 1e-20 blows elements up towards 1e20, still within a float's range;
  // 1e10 is a loose lower bound.
  for (int i = 0; i < 16; ++i) largest = std::fmax(largest, std::fabs(element(inv, i / 4, i % 4)));
  EXPECT_GT(largest, 1e10f);
}

TEST(MatrixInverse, TransformByInverseTransposeUsesThatMatrix) {
  const D3DMATRIX m = scale_matrix(2, 4, 8);
  // The inverse transpose of this scale has 1/2, 1/4 and 1/8 on its diagonal, which turns (2, 4,
  // 8) into ones; the matrix itself would give (4, 16, 64).
  expect_near(transform_by_inverse_transpose({2, 4, 8}, m), {1, 1, 1});
}

}  // namespace
