// invert_matrix: LU decomposition by Crout's method, then one forward and back substitution per
// column of the inverse.
#include <cmath>

#include "gfx3d/matrix_math.h"

namespace {

// The decomposition of a matrix in place; row j was exchanged with row swaps[j].
struct LuDecomposition {
  D3DMATRIX a;
  int swaps[4];
};

// False when a row is all zeros: that row's scale factor is infinite and no pivot exists.
bool decompose(const D3DMATRIX& m, LuDecomposition& lu) {
  D3DMATRIX& a = lu.a;
  a = m;
  float scale[4];
  for (int i = 0; i < 4; ++i) {
    float largest = 0.0f;
    for (int j = 0; j < 4; ++j) largest = std::fmax(largest, std::fabs(element(a, i, j)));
    if (largest == 0.0f) return false;
    scale[i] = 1.0f / largest;
  }

  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < j; ++i) {
      float sum = element(a, i, j);
      for (int k = 0; k < i; ++k) sum -= element(a, i, k) * element(a, k, j);
      element(a, i, j) = sum;
    }
    // The pivot is the row of the largest scaled element, the later row winning a tie. It starts
    // at the diagonal so that non-finite elements still leave a valid row.
    float best = 0.0f;
    int pivot = j;
    for (int i = j; i < 4; ++i) {
      float sum = element(a, i, j);
      for (int k = 0; k < j; ++k) sum -= element(a, i, k) * element(a, k, j);
      element(a, i, j) = sum;
      const float merit = scale[i] * std::fabs(sum);
      if (merit >= best) {
        best = merit;
        pivot = i;
      }
    }
    if (pivot != j) {
      for (int k = 0; k < 4; ++k) {
        const float t = element(a, pivot, k);
        element(a, pivot, k) = element(a, j, k);
        element(a, j, k) = t;
      }
      scale[pivot] = scale[j];
    }
    lu.swaps[j] = pivot;
    if (element(a, j, j) == 0.0f) element(a, j, j) = 1e-20f;
    if (j < 3) {
      const float inv = 1.0f / element(a, j, j);
      for (int i = j + 1; i < 4; ++i) element(a, i, j) *= inv;
    }
  }
  return true;
}

// Solves A x = b in place for the decomposed A.
void substitute(const LuDecomposition& lu, float b[4]) {
  const D3DMATRIX& a = lu.a;
  int firstNonZero = -1;
  for (int i = 0; i < 4; ++i) {
    const int p = lu.swaps[i];
    float sum = b[p];
    b[p] = b[i];
    if (firstNonZero >= 0) {
      for (int k = firstNonZero; k < i; ++k) sum -= element(a, i, k) * b[k];
    } else if (sum != 0.0f) {
      firstNonZero = i;
    }
    b[i] = sum;
  }
  for (int i = 3; i >= 0; --i) {
    float sum = b[i];
    for (int k = i + 1; k < 4; ++k) sum -= element(a, i, k) * b[k];
    b[i] = sum / element(a, i, i);
  }
}

}  // namespace

D3DMATRIX invert_matrix(const D3DMATRIX& m) {
  LuDecomposition lu;
  if (!decompose(m, lu)) return zero_matrix();
  D3DMATRIX inverse;
  for (int j = 0; j < 4; ++j) {
    float b[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    b[j] = 1.0f;
    substitute(lu, b);
    for (int i = 0; i < 4; ++i) element(inverse, i, j) = b[i];
  }
  return inverse;
}
