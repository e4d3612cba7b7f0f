// CMesh3D: a triangle mesh with up to 15 keyframes, five texture slots and the materials of its
// model file, every array held on a private heap of its own (inside the address window).
//
// Load appends one keyframe: from the model's ".tmp" cache when one opens (unless runFlags has
// RF_RELOAD_MODELS), else by the reader that the name's ending picks (".asc", ".obj", anything else
// DirectX ".x"), then FinishGeometry and a fresh cache. After loading, the working arrays hold
// keyframe 0's data; with one keyframe they are keyframe 0's arrays, with more every keyframe owns
// copies. Every keyframe has keyframe 0's vertex and index counts: a model whose counts differ is
// not added, so the morph never reads past a smaller keyframe.
//
// Limits: 15 keyframes (a 16th load does nothing), 30 materials (more are passed over), 65535
// vertices and 65535 indices; a model beyond them, or whose corners name no vertex, loads empty.
#pragma once

#include <cstdint>

#include "gfx3d/texture.h"
#include "platform/d3d/d3d_types.h"
#include "platform/d3d/device.h"
#include "platform/sys/addrwin.h"

class CScriptStream;
class MeshXFile;

// Drawing flags of the flag word.
enum : uint32_t {
  F_Light = 0x01,
  F_Alpha = 0x02,
  F_CW = 0x04,
  F_CCW = 0x08,
  F_Zbuff = 0x10,
  F_Orto = 0x20,
  F_Persp = 0x40,
  F_Schadow = 0x80,
};

constexpr int kMeshKeyframes = 15;
constexpr int kMeshMaterials = 30;
constexpr int kMeshTextures = 5;
constexpr int32_t kMeshMaxVertices = 65535;
constexpr int32_t kMeshMaxIndices = 65535;
// The size of a model name buffer that Load rewrites.
constexpr int kMeshPathSize = 256;

class CMesh3D {
 public:
  using D3DVERTEX = plat::d3d::D3DVERTEX;
  using D3DMATERIAL = plat::d3d::D3DMATERIAL;

  // The name buffer holds kMeshPathSize characters; Load rewrites it to where the model was found.
  CMesh3D(char* modelName, const char* textureName, float scale);
  ~CMesh3D();
  CMesh3D(const CMesh3D&) = delete;
  CMesh3D& operator=(const CMesh3D&) = delete;

  // Loads the model as the next keyframe (see the header comment).
  void Load(char* modelName, const char* textureName, float scale);
  void SetTexture(const char* textureName);
  void SetTextureSlot(const char* textureName, int slot);
  // Moves the working vertices so that the centre of their box (which holds the origin) lies at the
  // origin; every keyframe's own arrays move by the same amount, so all stay aligned with keyframe 0.
  void Centre();

  // The three ".asc" steps, in order on one stream.
  void ReadAscCounts(CScriptStream& s);
  void ReadAscVertices(CScriptStream& s);
  void ReadAscFaces(CScriptStream& s);
  void ReadObj(CScriptStream& s);
  // Bounding box from the origin, fit or scale, v flip, area-weighted normals.
  void FinishGeometry(float scale);

  // DirectX ".x": the text reader and its texture co-ordinates, the binary token loop and its
  // object readers.
  void ReadXText(CScriptStream& s);
  void ReadXTextCoords(CScriptStream& s);
  void ReadXToken(uint16_t token, MeshXFile& f);
  void ReadXMesh(MeshXFile& f);
  void ReadXMaterial(MeshXFile& f);
  void ReadXMaterialList(MeshXFile& f);
  void ReadXNormals(MeshXFile& f);
  void ReadXTexCoords(MeshXFile& f);
  void ReadXTextureFilename(MeshXFile& f);
  void ReadXHeader(MeshXFile& f);
  // One line to the debugger output.
  static void Trace(const char* text);

  // Drawing (mesh_draw.cpp). Prepare fixes the flag word against the driver (no z-buffer: no z test
  // and no shadow) and creates the material objects. Draw blends the keyframes by time (1/100 s),
  // casts the planar shadow when asked, sets blend, z and cull states from the flags and draws the
  // mesh with one indexed call and the common material; it returns the last device result.
  void Prepare(plat::d3d::Direct3D* d3d, plat::d3d::Device* device, uint32_t newFlags);
  plat::d3d::HRESULT Draw(plat::d3d::Device* device, int32_t time, int slot);
  // Colour (ARGB, 0xFFFFFFFF none) and frame time hold for the next draw only.
  void SetColour(uint32_t argb) { colour = argb; }
  uint32_t GetFlags() const { return flags; }
  void SetFlags(uint32_t newFlags) { flags = newFlags; }
  void SetFrameTime(int32_t time) {
    frameTime = time;
    frameTimeF = static_cast<float>(time);
  }
  int32_t GetFrameTime() const { return frameTime; }
  // Destroys the mesh and, when bit 0 of deleteFlags is set, frees it (it must come from new).
  CMesh3D* DeletingDestructor(uint32_t deleteFlags);
  // Older draws (mesh_draw_old.cpp): one call per run of triangles sharing a face material, and a
  // flat projection into screen space (x, y, scale; depth leans the picture by scale / 5).
  void DrawByMaterial(plat::d3d::Device* device, int slot);
  void DrawFlat(plat::d3d::Device* device, float x, float y, float scale, int slot);

  uint32_t flags = 0x36;
  D3DVERTEX* vertices = nullptr;
  uint16_t* indices = nullptr;
  uint16_t* faceMaterials = nullptr;
  uint16_t readerDepth = 0;
  D3DMATERIAL* materials[kMeshMaterials] = {};
  plat::d3d::Material* materialObjects[kMeshMaterials] = {};
  uint32_t materialHandles[kMeshMaterials] = {};
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  int32_t materialCount = 0;
  int32_t triangleCount = 0;
  uint32_t xHeader[5] = {};  // magic, version, format, float size, compression
  plat::Heap* heap = nullptr;
  CTexture textures[kMeshTextures];
  int32_t materialCursor = 0;
  int32_t keyframeCount = 0;
  D3DVERTEX* keyVertices[kMeshKeyframes] = {};
  uint16_t* keyIndices[kMeshKeyframes] = {};
  uint16_t keyVertexCounts[kMeshKeyframes] = {};
  uint16_t keyIndexCounts[kMeshKeyframes] = {};
  uint16_t keyTriangleCounts[kMeshKeyframes] = {};
  int32_t nextFrame = 1;
  int32_t currentFrame = 0;
  int32_t framePhase = 0;
  uint32_t colour = 0xFFFFFFFF;
  int32_t frameTime = 50;
  float frameTimeF = 50.0f;

  // Room of the arrays the current reader allocated, and whether it refused the model.
  int32_t vertexRoom = 0;
  int32_t indexRoom = 0;
  bool refused = false;
  // Object readers open inside each other (bounded, so a hostile file cannot exhaust the stack).
  int32_t objectNesting = 0;

  // Zeroed arrays from the mesh's heap (null when the heap is out of memory).
  D3DVERTEX* AllocVertices(int32_t count);
  uint16_t* AllocIndices(int32_t count);
  D3DMATERIAL* AllocMaterial();
  // Drops the working geometry (counts 0, arrays null) and marks the model refused.
  void Refuse(const char* why);

 private:
  bool ReadCache(const char* path);
  void WriteCache(const char* path) const;
  // The ".x" path: false when the file cannot be opened (Load then ends at once).
  bool ReadX(const char* path);
  bool GeometryFits() const;
  void RecordKeyframe();
};

// True when the first keyframe is being loaded.
inline bool loading_first_keyframe(const CMesh3D& m) { return m.keyframeCount == 0; }

// The cache file's name for a model: everything from the last '.' of the file name replaced by
// ".tmp" (".tmp" appended when the name has none). Cut to kMeshPathSize - 1 characters.
void mesh_cache_name(const char* modelName, char* out);
