// The 3D-editor ASCII reader (".asc"): the counts line, the vertex lines and the face lines of the
// file's first object. Lines come upper-cased from the script stream. A value missing from a line
// keeps the previous line's value; lines numbered outside the counts are passed over.
#include "data/script_stream.h"
#include "gfx3d/mesh.h"
#include "gfx3d/mesh_text.h"

namespace {

constexpr int kLineLength = 255;

// Reads lines until one begins with the prefix; false at the end of the stream.
bool seek_line(CScriptStream& s, char* line, const char* prefix) {
  while (s.ReadLine(line, kLineLength))
    if (text_begins(line, prefix)) return true;
  return false;
}

}  // namespace

void CMesh3D::ReadAscCounts(CScriptStream& s) {
  char line[kLineLength + 1];
  const char* counts = nullptr;
  while (!counts && s.ReadLine(line, kLineLength)) counts = text_find(line, "VERTICES:");
  if (!counts) return;
  const char* afterVertices = text_after(counts, ":");
  const int32_t v = text_int(afterVertices);
  const char* afterFaces = text_after(afterVertices, ":");
  const int32_t f = afterFaces ? text_int(afterFaces) : 0;
  if (v < 0 || v > kMeshMaxVertices || f < 0 || f > kMeshMaxIndices / 3) {
    Refuse("more vertices or faces than a mesh holds");
    return;
  }
  vertexCount = v;
  triangleCount = f;
  indexCount = 3 * f;
  if (!vertices) vertices = AllocVertices(vertexCount), vertexRoom = vertexCount;
  if (!indices) indices = AllocIndices(indexCount), indexRoom = indexCount;
}

void CMesh3D::ReadAscVertices(CScriptStream& s) {
  s.Seek(0);
  char line[kLineLength + 1];
  if (!vertices || !seek_line(s, line, "VERTEX 0:")) return;
  float value[5] = {0, 0, 0, 0, 0};  // x, y, z, u, v
  static const char* const keys[5] = {"X:", "Y:", "Z:", "U:", "V:"};
  do {
    const int32_t n = text_int(line + 7);
    const char* at = line;
    for (int k = 0; k < 5; ++k) {
      at = text_after(at, keys[k]);
      if (!at) break;
      value[k] = text_float(at);
    }
    if (n >= 0 && n < vertexCount) {
      D3DVERTEX& d = vertices[n];
      d = D3DVERTEX{};
      d.x = value[0], d.y = value[1], d.z = -value[2];
      d.tu = value[3], d.tv = value[4];
    }
    if (n == vertexCount - 1) return;
  } while (s.ReadLine(line, kLineLength) && text_begins(line, "VERTEX "));
}

void CMesh3D::ReadAscFaces(CScriptStream& s) {
  char line[kLineLength + 1];
  if (!indices || !seek_line(s, line, "FACE 0:")) return;
  int32_t corner[3] = {0, 0, 0};
  static const char* const keys[3] = {"A:", "B:", "C:"};
  do {
    if (!text_begins(line, "FACE ")) continue;  // "Material:" and "Smoothing:" lines
    const int32_t n = text_int(line + 5);
    const char* at = line;
    for (int k = 0; k < 3; ++k) {
      at = text_after(at, keys[k]);
      if (!at) break;
      corner[k] = text_int(at);
    }
    if (n >= 0 && n < triangleCount) {
      for (int k = 0; k < 3; ++k) {
        if (corner[k] < 0 || corner[k] >= vertexCount) {
          Refuse("a face corner names no vertex");
          return;
        }
        indices[3 * n + k] = static_cast<uint16_t>(corner[k]);
      }
    }
    if (n == triangleCount - 1) return;
  } while (s.ReadLine(line, kLineLength) &&
           (text_begins(line, "FACE ") || text_begins(line, "MATERIAL:") || text_begins(line, "SMOOTHING:")));
}
