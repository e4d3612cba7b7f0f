// The two older mesh draws: by face-material runs, and flat into screen space through the scratch
// of pre-transformed vertices.
#include "gfx3d/mesh.h"
#include "gfx3d/mesh_draw.h"

using namespace plat::d3d;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Both draws begin here, so ambient is full white and the material handle is 0 on entry to either.
// DrawFlat sets its own handle afterwards, and must do so after this call or the 0 would replace
// it.
void older_states(Device* device, uint32_t flags) {
  mesh_z_cull_states(device, flags);
  device->SetLightState(D3DLIGHTSTATE_AMBIENT, kWhite);
  mesh_blend_states(device, flags);
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
}

}  // namespace

void CMesh3D::DrawByMaterial(Device* device, int slot) {
  if (!device) return;
  older_states(device, flags);
  if (vertices && indices) {
    device->SetTexture(0, mesh_slot_texture(*this, slot));
    const auto vcount = static_cast<uint32_t>(vertexCount);
    const int32_t triangles = indexCount / 3;
    // One call covers the whole list unless the table can be walked: the loop below reads
    // faceMaterials up to `triangles`, so a triangleCount below that would run past its end.
    if (materialCount < 2 || !faceMaterials || triangleCount < triangles) {
      device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, vertices, vcount, indices,
                                   static_cast<uint32_t>(indexCount), 0);
    } else {
      int32_t first = 0;
      while (first < triangles) {
        // Starting one past `first` makes each run at least one triangle long, so the loop moves
        // on. Materials 0, 0, 1 give a run of 6 indices from offset 0, then 3 from offset 6.
        int32_t end = first + 1;
        while (end < triangles && faceMaterials[end] == faceMaterials[first]) ++end;
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, vertices, vcount, indices + 3 * first,
                                     static_cast<uint32_t>(3 * (end - first)), 0);
        first = end;
      }
    }
  }
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
}

void CMesh3D::DrawFlat(Device* device, float x, float y, float scale, int slot) {
  if (!device) return;
  // Depth shows as a downward shift of a fifth of the scale. With scale 10, x 100 and y 50, the
  // vertex (1, 2, 3) lands at sx 110 and sy 20 + 50 + 6 = 76.
  const float lean = scale / 5;
  older_states(device, flags);
  if (vertices && indices && vertexCount <= kMeshScratchVertices) {
    device->SetTexture(0, mesh_slot_texture(*this, slot));
    device->SetLightState(D3DLIGHTSTATE_MATERIAL, materialCount > 0 ? materialHandles[0] : 0);
    for (int32_t i = 0; i < vertexCount; ++i) {
      D3DTLVERTEX& out = meshScratchVertices[i];
      out.sx = scale * vertices[i].x + x;
      out.sy = scale * vertices[i].y + y + lean * vertices[i].z;
      out.color = kWhite;
      out.tu = vertices[i].tu;
      out.tv = vertices[i].tv;
    }
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, meshScratchVertices,
                                 static_cast<uint32_t>(vertexCount), indices, static_cast<uint32_t>(indexCount), 0);
  }
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
}
