// Tiny effect meshes (usually spriteQuad) with their own rotation and scale, drawn the same way on
// Direct3D and in software.
//
// Each vertex v goes to the screen at (x, y) plus transform3(v, M) with M = Rz × Ry × Rx × scale
// (row vectors: the z rotation acts first). A face with screen corners a, b, c has
// w = (xb − xa)(yc − yb) − (xc − xb)(yb − ya); a positive cull sign draws it only when w ≥ 0, a
// negative one only when w ≤ 0, 0 draws both windings. Meshes beyond 40 vertices or 50 faces, and
// faces naming a vertex the mesh does not have, are not drawn.
//
// Direct3D path (direct3d_path()): the visible faces go out as one triangle list of
// pre-transformed vertices in the colour made ARGB (alpha 255) through the channel ramps, with the
// state's texel co-ordinates over fillerTextureWidth − 1. When the shared pass is closed, the call
// brackets a scene of its own (back buffer unlocked, then locked into renderTarget again); an open
// pass stays open. States: alpha blending and colour keying on, the state's pairs, no material,
// linear filtering, no z test, no culling, the state's texture.
//
// Software path: each face through fill_textured_triangle with the state's texel co-ordinates.
#pragma once

#include <cstdint>

#include "gfx3d/sprite_quad.h"

constexpr int kSmallMeshVertices = 40;
constexpr int kSmallMeshFaces = 50;

void draw_small_mesh(int32_t x, int32_t y, int32_t cullSign, uint16_t colour, const float* vertices,
                     int32_t vertexCount, const int32_t* faces, int32_t faceCount, const SmallMeshState& state);

// The 16-bit colour of the current format as ARGB with alpha 255.
uint32_t argb_of(uint16_t colour);
