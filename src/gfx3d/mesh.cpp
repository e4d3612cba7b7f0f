// CMesh3D's life: construction on a private heap, destruction, textures, centring and the keyframe
// store.
#include "gfx3d/mesh.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gfx3d/texture_load.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/dialog.h"

CMesh3D::CMesh3D(char* modelName, const char* textureName, float scale) {
  // The heap must exist before Load, because the Alloc methods return null without it.
  heap = plat::heap_create();
  // An offset into the keyframe cycle, reduced modulo the keyframe count when drawing, so meshes
  // drawn with the same time can show different keyframes.
  framePhase = plat::rand() % 11;
  if (modelName) Load(modelName, textureName, scale);
}

CMesh3D::~CMesh3D() {
  // Textures and material objects are released one by one; vertices, indices and material records
  // live on the heap and go with it.
  for (CTexture& t : textures) t.Release();
  for (plat::d3d::Material*& m : materialObjects)
    if (m) m->Release(), m = nullptr;
  if (heap) plat::heap_destroy(heap);
}

void CMesh3D::SetTexture(const char* textureName) { SetTextureSlot(textureName, 0); }

void CMesh3D::SetTextureSlot(const char* textureName, int slot) {
  if (!textureName || slot < 0 || slot >= kMeshTextures) return;
  load_texture(textures[slot], textureName, kTexturePlain);
}

CMesh3D::D3DVERTEX* CMesh3D::AllocVertices(int32_t count) {
  if (!heap || count <= 0) return nullptr;
  return static_cast<D3DVERTEX*>(plat::heap_alloc(heap, sizeof(D3DVERTEX) * static_cast<size_t>(count), true));
}

uint16_t* CMesh3D::AllocIndices(int32_t count) {
  if (!heap || count <= 0) return nullptr;
  return static_cast<uint16_t*>(plat::heap_alloc(heap, sizeof(uint16_t) * static_cast<size_t>(count), true));
}

CMesh3D::D3DMATERIAL* CMesh3D::AllocMaterial() {
  if (!heap) return nullptr;
  void* p = plat::heap_alloc(heap, sizeof(D3DMATERIAL), true);
  // Placement new gives the zeroed block the record's own initial values.
  return p ? new (p) D3DMATERIAL() : nullptr;
}

void CMesh3D::Refuse(const char* why) {
  // Only the first reason is traced. The arrays are dropped, not freed: keyframe 0 may share them,
  // and their memory stays on the heap until the mesh is destroyed.
  if (!refused) Trace((std::string("model refused: ") + why + "\n").c_str());
  refused = true;
  vertices = nullptr;
  indices = nullptr;
  vertexCount = indexCount = triangleCount = 0;
  vertexRoom = indexRoom = 0;
}

void CMesh3D::Trace(const char* text) { plat::OutputDebugString(text); }

namespace {

struct Box {
  float lo[3] = {0, 0, 0};  // the box always holds the origin
  float hi[3] = {0, 0, 0};
  void add(const plat::d3d::D3DVERTEX* v, int32_t n) {
    for (int32_t i = 0; v && i < n; ++i) {
      const float p[3] = {v[i].x, v[i].y, v[i].z};
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], p[a]);
        hi[a] = std::max(hi[a], p[a]);
      }
    }
  }
};

void shift(plat::d3d::D3DVERTEX* v, int32_t n, const float c[3]) {
  for (int32_t i = 0; v && i < n; ++i) {
    v[i].x -= c[0];
    v[i].y -= c[1];
    v[i].z -= c[2];
  }
}

}  // namespace

void CMesh3D::Centre() {
  Box box;
  box.add(vertices, vertexCount);
  for (int k = 0; k < keyframeCount; ++k) box.add(keyVertices[k], keyVertexCounts[k]);
  float c[3];
  // With x from 2 to 6 the box runs from 0 to 6, so the centre is 3 and the vertices move to -1 to
  // 3.
  for (int a = 0; a < 3; ++a) c[a] = box.lo[a] + (box.hi[a] - box.lo[a]) / 2;
  shift(vertices, vertexCount, c);
  // A single keyframe shares the working array and would otherwise be moved twice.
  for (int k = 0; k < keyframeCount; ++k)
    if (keyVertices[k] != vertices) shift(keyVertices[k], keyVertexCounts[k], c);
}

void CMesh3D::RecordKeyframe() {
  // The caller must leave a slot free, as k indexes arrays of kMeshKeyframes entries.
  const int k = keyframeCount;
  keyVertices[k] = vertices;
  keyIndices[k] = indices;
  keyVertexCounts[k] = static_cast<uint16_t>(vertexCount);
  keyIndexCounts[k] = static_cast<uint16_t>(indexCount);
  keyTriangleCounts[k] = static_cast<uint16_t>(triangleCount);
  keyframeCount = k + 1;
  if (keyframeCount < 2) return;
  // Keyframe k gets copies of its own; the working arrays show keyframe 0 again.
  keyVertices[k] = AllocVertices(vertexCount);
  keyIndices[k] = AllocIndices(indexCount);
  // This copy must come before the one below, which overwrites the working array with keyframe 0.
  // Both use the current counts, so keyframe 0 must have the same ones.
  if (keyVertices[k]) std::memcpy(keyVertices[k], vertices, sizeof(D3DVERTEX) * static_cast<size_t>(vertexCount));
  if (keyIndices[k]) std::memcpy(keyIndices[k], indices, sizeof(uint16_t) * static_cast<size_t>(indexCount));
  if (vertices && keyVertices[0])
    std::memcpy(vertices, keyVertices[0], sizeof(D3DVERTEX) * static_cast<size_t>(vertexCount));
  if (indices && keyIndices[0]) std::memcpy(indices, keyIndices[0], sizeof(uint16_t) * static_cast<size_t>(indexCount));
}

void mesh_cache_name(const char* modelName, char* out) {
  std::string name = modelName ? modelName : "";
  const size_t slash = name.find_last_of("\\/");
  const size_t dot = name.find_last_of('.');
  // Only a dot after the last slash is an ending: "a.b\ship" becomes "a.b\ship.tmp", not "a.tmp".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  name += ".tmp";
  // out must hold kMeshPathSize characters; a long name is cut here, possibly within ".tmp",
  // leaving room for the terminator.
  const size_t n = std::min(name.size(), static_cast<size_t>(kMeshPathSize - 1));
  std::memcpy(out, name.data(), n);
  out[n] = '\0';
}
