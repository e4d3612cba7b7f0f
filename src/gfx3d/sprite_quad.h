// The flat quad that textured effect sprites are drawn with, and the one parameter record that
// draw_small_mesh takes for it (shared by the effect pass and the regiments' model effects).
#pragma once

#include <cstdint>

#include "platform/d3d/texture.h"

constexpr int kSmallMeshStatePairs = 5;

// How draw_small_mesh draws a mesh: the texture of the Direct3D path, up to five render states
// set after the common ones, the texel co-ordinates of each vertex (two ints, 0..63 on the 64-texel
// filler texture) and the rotation (radians) and uniform scale of the mesh.
struct SmallMeshState {
  plat::d3d::Texture* texture;
  struct StatePair {
    uint32_t state, value;
  } pairs[kSmallMeshStatePairs];
  int32_t pairCount;
  const int32_t* uv;
  float angleX, angleY, angleZ;
  float scale;
};

// A unit square in the x–y plane: six vertices, four triangles.
struct SpriteQuad {
  float vertices[6][3];
  int32_t faces[4][3];
  int32_t uv[6][2];
};
extern const SpriteQuad spriteQuad;

extern SmallMeshState spriteQuadState;

// spriteQuad's texel co-ordinates, no rotation, and the pairs alpha blending on, source blend one,
// destination blend one. Texture and scale stay as they are.
void set_sprite_quad_defaults();
// Everything zero (tests).
void reset_sprite_quad_state();
