/*
 * Rotates and scales a tiny textured mesh to integer screen offsets, then sends it out as one
 * Direct3D triangle list or triangle by triangle to the software filler. draw_small_mesh validates
 * counts and vertex numbers first, so both paths index points and texel co-ordinates without
 * further checks. SmallMeshState supplies the transform and texel co-ordinates to both; its
 * texture and render states matter only to Direct3D. argb_of makes the Direct3D vertex colour from
 * the channel masks and ramps of the current pixel format.
 */
#include "gfx3d/small_mesh.h"

#include "gfx3d/effect_colours.h"
#include "gfx3d/filler_texture.h"
#include "gfx3d/matrix3.h"
#include "gfx3d/own_scene.h"
#include "gfx3d/triangle_filler.h"
#include "render/primitives/pixel_format.h"

using namespace plat::d3d;

namespace {

// Screen offsets of the vertices from (x, y).
struct ScreenPoints {
  int32_t x[kSmallMeshVertices], y[kSmallMeshVertices];
};

void transform_mesh(const float* vertices, int32_t count, const SmallMeshState& state, ScreenPoints& out) {
  float m[9], r[9];
  rotate_z3(m, state.angleZ);
  rotate_y3(r, state.angleY);
  // The newer factor is passed first and the product overwrites m, so multiply3 has to accept an
  // output that is also an input.
  multiply3(r, m, m);
  rotate_x3(r, state.angleX);
  multiply3(r, m, m);
  scale3(r, state.scale);
  multiply3(r, m, m);
  for (int32_t i = 0; i < count; ++i) {
    // The depth is dropped: the mesh has no z test and no lighting.
    int32_t z = 0;
    transform3(vertices + 3 * i, m, &out.x[i], &out.y[i], &z);
  }
}

bool face_valid(const int32_t* face, int32_t vertexCount) {
  for (int i = 0; i < 3; ++i)
    if (face[i] < 0 || face[i] >= vertexCount) return false;
  return true;
}

bool face_visible(const ScreenPoints& p, const int32_t* f, int32_t cullSign) {
  const int64_t xa = p.x[f[0]], ya = p.y[f[0]], xb = p.x[f[1]], yb = p.y[f[1]], xc = p.x[f[2]], yc = p.y[f[2]];
  // Corners (0, 0), (10, 0), (10, 10) give w = 10 · 10 − 0 · 0 = 100, clockwise on screen, which a
  // negative cull sign hides.
  const int64_t w = (xb - xa) * (yc - yb) - (xc - xb) * (yb - ya);
  return !((cullSign > 0 && w < 0) || (cullSign < 0 && w > 0));
}

void draw_direct3d(int32_t x, int32_t y, int32_t cullSign, uint16_t colour, const ScreenPoints& points,
                   const int32_t* faces, int32_t faceCount, const SmallMeshState& state) {
  Device* device = driver_device();
  if (!device) return;
  D3DTLVERTEX vertices[3 * kSmallMeshFaces];
  const uint32_t argb = argb_of(colour);
  // One less than the width, so that in a 64-texel texture texel 63 maps to exactly 1. The same
  // divisor serves v, which takes the texture as square.
  const float texels = static_cast<float>(fillerTextureWidth - 1);
  uint32_t count = 0;
  for (int32_t f = 0; f < faceCount; ++f) {
    const int32_t* face = faces + 3 * f;
    if (!face_visible(points, face, cullSign)) continue;
    for (int i = 0; i < 3; ++i) {
      const int32_t v = face[i];
      vertices[count++] = D3DTLVERTEX{static_cast<float>(x + points.x[v]),
                                      static_cast<float>(y + points.y[v]),
                                      0,
                                      1,
                                      argb,
                                      0,
                                      static_cast<float>(state.uv[2 * v]) / texels,
                                      static_cast<float>(state.uv[2 * v + 1]) / texels};
    }
  }
  // An open shared pass already has its scene, so only a closed one gets a scene begun and ended
  // here.
  const bool ownScene = !shared_pass_open();
  if (ownScene) begin_own_scene(device, true);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  // The pairs can override the two states above, but not the filter, z and cull states set below.
  for (int32_t i = 0; i < state.pairCount && i < kSmallMeshStatePairs; ++i)
    device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state.pairs[i].state), state.pairs[i].value);
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetTexture(0, state.texture);
  device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, vertices, count, D3DDP_WAIT);
  if (ownScene) end_own_scene(device, true);
}

void draw_software(int32_t x, int32_t y, int32_t cullSign, uint16_t colour, const ScreenPoints& points,
                   const int32_t* faces, int32_t faceCount, const SmallMeshState& state) {
  for (int32_t f = 0; f < faceCount; ++f) {
    const int32_t* face = faces + 3 * f;
    int32_t xs[3], ys[3];
    for (int i = 0; i < 3; ++i) {
      xs[i] = points.x[face[i]];
      ys[i] = points.y[face[i]];
      // The filler's corner slots are shared, so they are refilled for each face before the call,
      // slot i matching xs[i] and ys[i].
      fillerCornerUV[i][0] = state.uv[2 * face[i]];
      fillerCornerUV[i][1] = state.uv[2 * face[i] + 1];
    }
    fill_textured_triangle(x, y, cullSign, colour, xs, ys);
  }
}

}  // namespace

uint32_t argb_of(uint16_t colour) {
  const uint32_t red = static_cast<uint16_t>(channelMasks[CM_RED]);
  const uint32_t green = static_cast<uint16_t>(channelMasks[CM_GREEN]);
  const bool is565 = (renderFlags.load() & RF_565) != 0;
  const uint32_t r = channelRamp32[((colour & red) >> (is565 ? 11 : 10)) & 31];
  // Green has six bits in 565 and so needs the 64-entry ramp: 0x07E0 gives index 63, against 31
  // for 0x03E0 in the five-bit layout.
  const uint32_t g = is565 ? channelRamp64[((colour & green) >> 5) & 63] : channelRamp32[((colour & green) >> 5) & 31];
  const uint32_t b = channelRamp32[colour & 31];
  return 0xFF000000u | r << 16 | g << 8 | b;
}

void draw_small_mesh(int32_t x, int32_t y, int32_t cullSign, uint16_t colour, const float* vertices,
                     int32_t vertexCount, const int32_t* faces, int32_t faceCount, const SmallMeshState& state) {
  if (vertexCount < 0 || vertexCount > kSmallMeshVertices || faceCount < 0 || faceCount > kSmallMeshFaces) return;
  if (!state.uv) return;
  // One bad vertex number drops the whole mesh before either path has drawn anything.
  for (int32_t f = 0; f < faceCount; ++f)
    if (!face_valid(faces + 3 * f, vertexCount)) return;
  ScreenPoints points;
  transform_mesh(vertices, vertexCount, state, points);
  if (direct3d_path()) {
    draw_direct3d(x, y, cullSign, colour, points, faces, faceCount, state);
  } else {
    draw_software(x, y, cullSign, colour, points, faces, faceCount, state);
  }
}
