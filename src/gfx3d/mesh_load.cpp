// CMesh3D::Load: one keyframe from the model's cache or its model file, then the keyframe store.
#include <cctype>
#include <cstring>

#include "base/error_report.h"
#include "base/shared_flags.h"
#include "data/data_location.h"
#include "data/script_stream.h"
#include "gfx3d/mesh.h"
#include "platform/sys/paths.h"

namespace {

// True when the name ends in the given four characters, compared without regard to case.
bool ends_with(const char* name, const char* ending) {
  // Only the name is lowered, so the ending must be given in lower case. A name shorter than four
  // characters is turned away first because n - 4 would wrap.
  const size_t n = std::strlen(name);
  if (n < 4) return false;
  for (int i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(name[n - 4 + i])) != ending[i]) return false;
  return true;
}

}  // namespace

void CMesh3D::Load(char* modelName, const char* textureName, float scale) {
  if (!modelName) return;
  if (keyframeCount >= kMeshKeyframes) {
    Trace("16th keyframe refused\n");
    return;
  }
  // The working arrays and counts are held here so that a failed load can put them back through
  // keepOld; the room values are not among them.
  D3DVERTEX* const oldVertices = vertices;
  uint16_t* const oldIndices = indices;
  const int32_t oldCounts[3] = {vertexCount, indexCount, triangleCount};
  auto keepOld = [&] {
    vertices = oldVertices;
    indices = oldIndices;
    vertexCount = oldCounts[0], indexCount = oldCounts[1], triangleCount = oldCounts[2];
  };

  if (keyframeCount == 1) {
    // Keyframe 0 gets copies of its own before the working arrays are replaced.
    keyVertices[0] = AllocVertices(vertexCount);
    keyIndices[0] = AllocIndices(indexCount);
    if (keyVertices[0]) std::memcpy(keyVertices[0], vertices, sizeof(D3DVERTEX) * static_cast<size_t>(vertexCount));
    if (keyIndices[0]) std::memcpy(keyIndices[0], indices, sizeof(uint16_t) * static_cast<size_t>(indexCount));
  }
  // The readers allocate only where the pointer is null and record the size as room, so a new
  // keyframe must start from null. Room 0 means no size is recorded, and GeometryFits then skips
  // that comparison.
  vertices = nullptr;
  indices = nullptr;
  vertexCount = indexCount = triangleCount = 0;
  vertexRoom = indexRoom = 0;
  refused = false;

  char cache[kMeshPathSize];
  mesh_cache_name(modelName, cache);
  locate_data_file(cache);
  const bool reload = (runFlags.load() & RF_RELOAD_MODELS) != 0;
  // The scale is used only in this branch, and the cache is written after FinishGeometry. When
  // ReadCache succeeds, the scale passed in therefore changes nothing.
  if (reload || !ReadCache(cache)) {
    locate_data_file(modelName);
    if (file_missing(modelName)) {
      report_error(0, ERROR_KIND_OWN, "File not found", plat::host_path(modelName).string().c_str());
      keepOld();
      return;
    }
    if (ends_with(modelName, ".asc")) {
      CScriptStream s;
      if (s.Open(modelName)) {
        ReadAscCounts(s);
        ReadAscVertices(s);
        ReadAscFaces(s);
      }
    } else if (ends_with(modelName, ".obj")) {
      CScriptStream s;
      if (s.Open(modelName)) ReadObj(s);
    } else if (!ReadX(modelName)) {
      keepOld();
      return;
    }
    // The check has to follow the reader and precede FinishGeometry and WriteCache, which work on
    // the arrays and counts it examines.
    if (!GeometryFits()) Refuse("its counts or corners do not fit");
    if (vertices && indices && vertexCount && indexCount) FinishGeometry(scale);
    WriteCache(cache);
  }

  if (textureName) SetTexture(textureName);
  // Each later keyframe must match keyframe 0 in both counts: with 300 vertices there, one with
  // 299 is turned away and the former arrays return. SetTexture has already run by then, so the
  // texture change stays.
  if (keyframeCount > 0 && (vertexCount != keyVertexCounts[0] || indexCount != keyIndexCounts[0])) {
    Trace("keyframe refused: its counts differ from keyframe 0\n");
    keepOld();
    return;
  }
  RecordKeyframe();
}

bool CMesh3D::GeometryFits() const {
  if (refused) return false;
  if (vertexCount < 0 || indexCount < 0 || triangleCount < 0) return false;
  if (vertexCount > kMeshMaxVertices || indexCount > kMeshMaxIndices) return false;
  if (indexCount != 3 * triangleCount) return false;
  if ((vertexCount && !vertices) || (indexCount && !indices)) return false;
  if (vertexRoom && vertexCount > vertexRoom) return false;
  if (indexRoom && indexCount > indexRoom) return false;
  // A corner equal to vertexCount is already one past the end. With no vertices, a single index is
  // enough to fail.
  for (int32_t i = 0; i < indexCount; ++i)
    if (indices[i] >= vertexCount) return false;
  return true;
}
