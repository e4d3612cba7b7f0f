/*
 * Holds the constant sprite square and the one mutable state record shared by those who draw it.
 */
#include "gfx3d/sprite_quad.h"

#include "platform/d3d/d3d_types.h"

using namespace plat::d3d;

// The first two faces wind opposite to the last two, so only cull sign 0 draws the whole square.
const SpriteQuad spriteQuad = {
    {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, 0, 0}},
    {{0, 1, 2}, {2, 5, 0}, {2, 5, 3}, {3, 5, 4}},
    {{0, 0}, {63, 0}, {63, 31}, {63, 63}, {0, 63}, {0, 31}},
};

SmallMeshState spriteQuadState;

void set_sprite_quad_defaults() {
  SmallMeshState& s = spriteQuadState;
  s.uv = &spriteQuad.uv[0][0];
  s.angleX = s.angleY = s.angleZ = 0;
  s.pairs[0] = {D3DRENDERSTATE_ALPHABLENDENABLE, 1};
  s.pairs[1] = {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE};
  s.pairs[2] = {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE};
  s.pairCount = 3;
}

void reset_sprite_quad_state() { spriteQuadState = SmallMeshState{}; }
