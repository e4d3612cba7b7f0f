// The game's one perspective projection. The model list builds it once, as
// projection_matrix(2.0, 50.0, 1.042), and hands it to the device; the drawers that switch between
// an orthographic and the perspective projection take the perspective one from here. Written once
// before anything draws, then only read.
#pragma once

#include "gfx3d/d3d_records.h"

extern D3DMATRIX projectionMatrix;

// The zero matrix it holds until it is built.
void reset_projection_matrix();
