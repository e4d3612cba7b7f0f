// CMesh3D::FinishGeometry: the step every reader ends with. The box always holds the origin, so a
// model lying on one side of an axis centres on 0..max there. Scale 0 fits the model into a unit
// cube with its top at +0.5; a positive scale centres and divides; a negative one only divides.
// Texture v is flipped; normals sum the unnormalised face cross products (large faces weigh more)
// onto the readers' starting normals and are then normalised (length 0 counts as 1).
#include <algorithm>
#include <cmath>

#include "gfx3d/mesh.h"

namespace {

using plat::d3d::D3DVERTEX;

struct Vec {
  float x, y, z;
};

Vec sub(const D3DVERTEX& a, const D3DVERTEX& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
void add_normal(D3DVERTEX& v, const Vec& n) {
  v.nx += n.x;
  v.ny += n.y;
  v.nz += n.z;
}

}  // namespace

void CMesh3D::FinishGeometry(float scale) {
  if (!vertices) return;
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (int32_t i = 0; i < vertexCount; ++i) {
    D3DVERTEX& v = vertices[i];
    const float p[3] = {v.x, v.y, v.z};
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
    v.tv = 1 - v.tv;
  }
  float c[3], d[3];
  for (int a = 0; a < 3; ++a) {
    c[a] = lo[a] + (hi[a] - lo[a]) / 2;
    d[a] = hi[a] - lo[a];
  }

  if (scale == 0) {
    float e = d[0] > d[1] ? std::max(d[0], d[2]) : std::max(d[1], d[2]);
    if (e == 0) e = 1;  // every vertex at the origin: nothing to fit
    const float raise = d[1] / e < 1 ? (1 - d[1] / e) / 2 : 0;
    for (int32_t i = 0; i < vertexCount; ++i) {
      D3DVERTEX& v = vertices[i];
      v.x = (v.x - c[0]) / e;
      v.y = (v.y - c[1]) / e + raise;
      v.z = (v.z - c[2]) / e;
    }
  } else {
    const bool centre = scale > 0;
    const float s = centre ? scale : -scale;
    for (int32_t i = 0; i < vertexCount; ++i) {
      D3DVERTEX& v = vertices[i];
      v.x = (v.x - (centre ? c[0] : 0)) / s;
      v.y = (v.y - (centre ? c[1] : 0)) / s;
      v.z = (v.z - (centre ? c[2] : 0)) / s;
    }
  }

  for (int32_t t = 0; indices && t < triangleCount && 3 * t + 2 < indexCount; ++t) {
    const int32_t ia = indices[3 * t], ib = indices[3 * t + 1], ic = indices[3 * t + 2];
    if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
    D3DVERTEX &a = vertices[ia], &b = vertices[ib], &cc = vertices[ic];
    add_normal(a, cross(sub(b, a), sub(cc, a)));
    add_normal(b, cross(sub(cc, b), sub(a, b)));
    add_normal(cc, cross(sub(a, cc), sub(b, cc)));
  }
  for (int32_t i = 0; i < vertexCount; ++i) {
    D3DVERTEX& v = vertices[i];
    float len = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
    if (len == 0) len = 1;
    v.nx /= len;
    v.ny /= len;
    v.nz /= len;
  }
}
