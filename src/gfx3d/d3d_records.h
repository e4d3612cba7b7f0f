// The 3D engine's view of the device records: the vector, matrix and screen-vertex records of the
// 3D device under the names the engine uses, with element access and the screen-vertex builder.
// The records keep the device's layouts; these helpers only read and write their fields.
#pragma once

#include "platform/d3d/d3d_types.h"

using plat::d3d::D3DCOLOR;
using plat::d3d::D3DMATRIX;
using plat::d3d::D3DTLVERTEX;
using plat::d3d::D3DVECTOR;

static_assert(sizeof(D3DMATRIX) == 16 * sizeof(float) && sizeof(D3DVECTOR) == 3 * sizeof(float));

// Element (row, col) of a matrix, both 0..3: position 4 × row + col of the row-by-row storage, so
// (0,0) is the first value, (0,1) the second and (1,0) the fifth. Indices are not checked.
inline float& element(D3DMATRIX& m, int row, int col) { return (&m._11)[4 * row + col]; }
inline float element(const D3DMATRIX& m, int row, int col) { return (&m._11)[4 * row + col]; }

// Element i of a vector: 0 is x, 1 is y, 2 is z. The index is not checked.
inline float& element(D3DVECTOR& v, int i) { return (&v.x)[i]; }
inline float element(const D3DVECTOR& v, int i) { return (&v.x)[i]; }

// The screen-space vertex (format 0x1C4) at the position's x, y and z with the given reciprocal w,
// diffuse and specular colours (ARGB) and texture co-ordinates.
inline D3DTLVERTEX tl_vertex(const D3DVECTOR& position, float rhw, D3DCOLOR colour, D3DCOLOR specular, float u,
                             float v) {
  D3DTLVERTEX out;
  out.sx = position.x;
  out.sy = position.y;
  out.sz = position.z;
  out.rhw = rhw;
  out.color = colour;
  out.specular = specular;
  out.tu = u;
  out.tv = v;
  return out;
}
