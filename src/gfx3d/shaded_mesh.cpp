/*
 * Turns a mesh once into integer screen points and then draws its faces, followed by its edges,
 * through Direct3D or into the software target. Both paths note in a drawn array which faces came
 * out, and the edges read that array, so the face loop has to run first. draw_shaded_mesh checks
 * counts and vertex numbers before anything else, and the fixed-size arrays of both paths rely on
 * it.
 */
#include "gfx3d/shaded_mesh.h"

#include "display/frame_present.h"
#include "gfx3d/matrix3.h"
#include "gfx3d/own_scene.h"
#include "gfx3d/shade_drawers.h"
#include "gfx3d/small_mesh.h"

using namespace plat::d3d;

namespace {

struct MeshPoints {
  int32_t x[kShadedMeshVertices], y[kShadedMeshVertices], z[kShadedMeshVertices];
};

bool in_range(int32_t v, int32_t count) { return v >= 0 && v < count; }

// The face number in an edge's colour word is not checked here, since edge_shown treats one at or
// beyond faceCount as not drawn.
bool indices_valid(const int32_t* faces, int32_t faceCount, const int32_t* edges, int32_t edgeCount,
                   int32_t vertexCount) {
  for (int32_t i = 0; i < 3 * faceCount; ++i)
    if (!in_range(faces[i], vertexCount)) return false;
  for (int32_t e = 0; e < edgeCount; ++e)
    if (!in_range(edges[3 * e + 1], vertexCount) || !in_range(edges[3 * e + 2], vertexCount)) return false;
  return true;
}

// The face's corners, and whether the cull sign lets it be drawn.
bool face_corners(const MeshPoints& p, const int32_t* face, int32_t cullSign, int32_t xs[3], int32_t ys[3],
                  int32_t zs[3]) {
  for (int i = 0; i < 3; ++i) {
    xs[i] = p.x[face[i]];
    ys[i] = p.y[face[i]];
    zs[i] = p.z[face[i]];
  }
  const int64_t w = (static_cast<int64_t>(xs[1]) - xs[0]) * (static_cast<int64_t>(ys[2]) - ys[1]) -
                    (static_cast<int64_t>(xs[2]) - xs[1]) * (static_cast<int64_t>(ys[1]) - ys[0]);
  return !((cullSign > 0 && w < 0) || (cullSign < 0 && w > 0));
}

// The face an edge belongs to, when that face was drawn.
bool edge_shown(int32_t word, const bool* drawn, int32_t faceCount) {
  // Unsigned before the shift, so that face numbers of 128 and more do not come out negative and
  // index before the array. Word 0x050C7FFF names face 5 with opacity 12.
  const int32_t face = static_cast<int32_t>(static_cast<uint32_t>(word) >> 24);
  return face < faceCount && drawn[face];
}

void draw_direct3d(int32_t x, int32_t y, int32_t cullSign, const MeshPoints& points, const int32_t* faces,
                   const uint16_t* faceColours, int32_t faceCount, const int32_t* edges, int32_t edgeCount) {
  Device* device = driver_device();
  if (!device) return;
  D3DTLVERTEX triangles[3 * kShadedMeshFaces];
  D3DTLVERTEX lines[2 * kShadedMeshEdges];
  bool drawn[kShadedMeshFaces] = {};
  uint32_t triangleCount = 0, lineCount = 0;
  const auto screen = [&](int32_t v, uint32_t colour) {
    return D3DTLVERTEX{static_cast<float>(x + points.x[v]), static_cast<float>(y + points.y[v]), 0, 1, colour, 0, 0, 0};
  };
  for (int32_t f = 0; f < faceCount; ++f) {
    int32_t xs[3], ys[3], zs[3];
    if (!face_corners(points, faces + 3 * f, cullSign, xs, ys, zs)) continue;
    const int32_t level = face_shade_level(xs, ys, zs);
    // drawn stays false here, as for a culled face, so the edges of a face without a normal vanish
    // too.
    if (level < 0) continue;
    drawn[f] = true;
    // Replaces argb_of's alpha of 255. The level is 11 at most, so alpha reaches 176 and fits its
    // byte.
    const uint32_t colour = (argb_of(faceColours[f]) & 0xFFFFFF) | static_cast<uint32_t>(level * 16) << 24;
    for (int i = 0; i < 3; ++i) triangles[triangleCount++] = screen(faces[3 * f + i], colour);
  }
  for (int32_t e = 0; e < edgeCount; ++e) {
    const int32_t* edge = edges + 3 * e;
    if (!edge_shown(edge[0], drawn, faceCount)) continue;
    const uint32_t word = static_cast<uint32_t>(edge[0]);
    // Opacity 12 gives alpha 192. Values above 15 wrap here but are clamped in draw_blend_line, so
    // the two paths agree only for 0..15.
    const uint32_t colour = (argb_of(static_cast<uint16_t>(word)) & 0xFFFFFF) | ((word >> 16) & 15) * 16 << 24;
    lines[lineCount++] = screen(edge[1], colour);
    lines[lineCount++] = screen(edge[2], colour);
  }
  if (shared_pass_open()) end_3d_pass();
  begin_own_scene(device, true);
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetTexture(0, nullptr);
  // Without a z test later primitives cover earlier ones, which puts the edges over the faces. The
  // device's own culling is off because face_corners has already culled.
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, triangles, triangleCount, D3DDP_WAIT);
  if (lineCount > 0) device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, lines, lineCount, D3DDP_WAIT);
  end_own_scene(device, true);
}

void draw_software(int32_t x, int32_t y, int32_t cullSign, const MeshPoints& points, const int32_t* faces,
                   const uint16_t* faceColours, int32_t faceCount, const int32_t* edges, int32_t edgeCount) {
  bool drawn[kShadedMeshFaces] = {};
  for (int32_t f = 0; f < faceCount; ++f) {
    int32_t xs[3], ys[3], zs[3];
    // Cull sign 0 and the ignored result leave culling to fill_shaded_triangle, whose return value
    // then tells whether the face was drawn.
    face_corners(points, faces + 3 * f, 0, xs, ys, zs);
    drawn[f] = fill_shaded_triangle(x, y, cullSign, faceColours[f], xs, ys, zs) != 0;
  }
  for (int32_t e = 0; e < edgeCount; ++e) {
    const int32_t* edge = edges + 3 * e;
    if (!edge_shown(edge[0], drawn, faceCount)) continue;
    draw_blend_line(x + points.x[edge[1]], y + points.y[edge[1]], x + points.x[edge[2]], y + points.y[edge[2]],
                    static_cast<uint32_t>(edge[0]));
  }
}

}  // namespace

void draw_shaded_mesh(int32_t x, int32_t y, int32_t cullSign, const float* vertices, int32_t vertexCount,
                      const int32_t* faces, const uint16_t* faceColours, int32_t faceCount, const int32_t* edges,
                      int32_t edgeCount, float angleY, float angleX, float scaleX, float scaleY, float scaleZ) {
  if (vertexCount < 0 || vertexCount > kShadedMeshVertices || faceCount < 0 || faceCount > kShadedMeshFaces ||
      edgeCount < 0 || edgeCount > kShadedMeshEdges)
    return;
  if (!indices_valid(faces, faceCount, edges, edgeCount, vertexCount)) return;
  float m[9], r[9];
  rotate_y3(m, angleY);
  rotate_x3(r, angleX);
  multiply3(r, m, m);
  const float scale[9] = {scaleX, 0, 0, 0, scaleY, 0, 0, 0, scaleZ};
  // Scaling comes last, so scaleX and scaleY stretch along the screen axes whatever the angles,
  // and scaleZ moves no point on the screen, only the depths that face_shade_level lights by.
  multiply3(scale, m, m);
  MeshPoints points;
  // Entries past vertexCount stay unset; indices_valid has made sure no face or edge reads them.
  for (int32_t i = 0; i < vertexCount; ++i) transform3(vertices + 3 * i, m, &points.x[i], &points.y[i], &points.z[i]);
  if (direct3d_path()) {
    draw_direct3d(x, y, cullSign, points, faces, faceColours, faceCount, edges, edgeCount);
  } else {
    draw_software(x, y, cullSign, points, faces, faceColours, faceCount, edges, edgeCount);
  }
}
