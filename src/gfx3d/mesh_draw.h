// What every mesh draw shares: the common material (one object and handle serve all meshes; each
// draw refills its record), the shadow material (built on the first shadow pass) and the scratch
// of pre-transformed vertices of the flat draw. Meshes are drawn from one thread at a time.
#pragma once

#include <cstdint>

#include "platform/d3d/d3d_types.h"
#include "platform/d3d/device.h"

struct MeshMaterial {
  plat::d3d::D3DMATERIAL material;
  plat::d3d::Material* object = nullptr;  // made by the model list's loader; may be null
  uint32_t handle = 0;
};
extern MeshMaterial commonMaterial;

struct ShadowMaterial {
  plat::d3d::D3DMATERIAL material;
  bool built = false;
};
extern ShadowMaterial shadowMaterial;

constexpr int kMeshScratchVertices = 4096;
extern plat::d3d::D3DTLVERTEX meshScratchVertices[kMeshScratchVertices];

// The planar shadow's matrix: a model point (x, y, z) goes to (x − z + 2, y + z − 2, 2).
plat::d3d::D3DMATRIX shadow_matrix();

class CMesh3D;
// Blending from the flag word: F_Alpha alpha blending, exactly F_Light additive, else none.
void mesh_blend_states(plat::d3d::Device* device, uint32_t flags);
// Z test from F_Zbuff; culling clockwise with F_CW, else counter-clockwise with F_CCW, else none.
void mesh_z_cull_states(plat::d3d::Device* device, uint32_t flags);
// The texture of a slot (0 to 4), or null when the slot holds none.
plat::d3d::Texture* mesh_slot_texture(const CMesh3D& m, int slot);

// Back to the start values (common material empty without object, shadow material unbuilt).
void reset_mesh_draw();
