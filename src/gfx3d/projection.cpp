/*
 * Defines the shared projection matrix, all zeros at start and after reset.
 */
#include "gfx3d/projection.h"

#include "gfx3d/matrix_math.h"

D3DMATRIX projectionMatrix = zero_matrix();

void reset_projection_matrix() { projectionMatrix = zero_matrix(); }
