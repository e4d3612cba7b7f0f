// Vector operations on the device's three-float vector. All arithmetic is in 32-bit floats; a
// square root is taken in double precision of the float argument and rounded back to a float.
// Nothing here tests for zero: normalising a zero vector yields non-finite elements.
#pragma once

#include "gfx3d/d3d_records.h"

namespace plat::d3d {

// Element-wise difference a − b and quotient a ÷ s. They live beside the record so that any code
// finds them by its argument types.
inline D3DVECTOR operator-(const D3DVECTOR& a, const D3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline D3DVECTOR operator/(const D3DVECTOR& a, float s) { return {a.x / s, a.y / s, a.z / s}; }

}  // namespace plat::d3d

float vector_length_squared(const D3DVECTOR& a);
float vector_length(const D3DVECTOR& a);
// a ÷ its length.
D3DVECTOR normalize(const D3DVECTOR& a);
float dot_product(const D3DVECTOR& a, const D3DVECTOR& b);
// (a.y b.z − a.z b.y, a.z b.x − a.x b.z, a.x b.y − a.y b.x)
D3DVECTOR cross_product(const D3DVECTOR& a, const D3DVECTOR& b);
