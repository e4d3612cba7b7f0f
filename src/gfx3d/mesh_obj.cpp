// The Wavefront reader (".obj"): positions "v", texture co-ordinates "vt" and faces "f" gathered in
// a scratch of fixed room (10000 positions, 15000 texture co-ordinates, 65535 corner words), then
// one vertex per distinct pair of position and texture number in the order the corners first name
// it. A face uses its first three corners; position z is mirrored. A model beyond the scratch, or
// naming a position 0 or past the list or a texture number past the list, loads empty.
#include <string>
#include <unordered_map>
#include <vector>

#include "data/script_stream.h"
#include "gfx3d/mesh.h"
#include "gfx3d/mesh_text.h"

namespace {

constexpr int kLineLength = 255;
constexpr size_t kMaxPositions = 10000;
constexpr size_t kMaxTexCoords = 15000;
constexpr size_t kMaxCorners = 65535 / 3;  // u16 triples

struct Corner {
  int32_t position;
  int32_t texture;
};

// Up to n numbers separated by blanks; missing ones are 0.
void read_numbers(const char* t, float* out, int n) {
  for (int i = 0; i < n; ++i) {
    out[i] = text_float(t);
    t = text_skip_number(t);
  }
}

const char* skip_blanks(const char* t) {
  while (*t == ' ' || *t == '\t') ++t;
  return t;
}

// The corners of a face line (position, texture number); at most three are kept.
int read_face(const char* t, Corner* out) {
  const bool slashes = text_find(t, "/") != nullptr;
  int n = 0;
  for (t = skip_blanks(t); *t && n < 3; t = skip_blanks(t)) {
    const char* end = t;
    while (*end && *end != ' ' && *end != '\t') ++end;
    const std::string corner(t, end);  // numbers are read within the corner only
    Corner c{text_int(corner.c_str()), 0};
    const size_t slash = corner.find('/');
    if (slashes && slash != std::string::npos) c.texture = text_int(corner.c_str() + slash + 1);
    out[n++] = c;
    t = end;
  }
  return n;
}

}  // namespace

void CMesh3D::ReadObj(CScriptStream& s) {
  vertexCount = indexCount = triangleCount = 0;
  s.Seek(0);
  std::vector<plat::d3d::D3DVECTOR> positions;
  std::vector<float> texCoords;  // u, v pairs
  std::vector<Corner> corners;
  char line[kLineLength + 1];
  while (s.ReadLine(line, kLineLength)) {
    if (text_begins(line, "V ")) {
      if (positions.size() == kMaxPositions) return Refuse("more positions than the scratch holds");
      float p[3];
      read_numbers(line + 2, p, 3);
      positions.push_back({p[0], p[1], p[2]});
    } else if (text_begins(line, "VT ")) {
      if (texCoords.size() / 2 == kMaxTexCoords) return Refuse("more texture co-ordinates than the scratch holds");
      float uv[2];
      read_numbers(line + 3, uv, 2);
      texCoords.insert(texCoords.end(), uv, uv + 2);
    } else if (text_begins(line, "F ")) {
      Corner c[3];
      if (read_face(line + 2, c) < 3) continue;
      if (corners.size() + 3 > kMaxCorners) return Refuse("more corners than the scratch holds");
      corners.insert(corners.end(), c, c + 3);
    }
  }

  const int32_t positionCount = static_cast<int32_t>(positions.size());
  const int32_t texCount = static_cast<int32_t>(texCoords.size() / 2);
  for (const Corner& c : corners)
    if (c.position < 1 || c.position > positionCount || c.texture < 0 || c.texture > texCount)
      return Refuse("a corner names no position or texture co-ordinate");

  // One vertex per distinct (position, texture) pair, numbered in order of first use.
  std::unordered_map<uint64_t, uint16_t> vertexOf;
  std::vector<uint16_t> cornerVertex(corners.size());
  std::vector<const Corner*> firstUse;
  for (size_t i = 0; i < corners.size(); ++i) {
    const uint64_t key = (static_cast<uint64_t>(corners[i].position) << 32) | static_cast<uint32_t>(corners[i].texture);
    auto [it, added] = vertexOf.try_emplace(key, static_cast<uint16_t>(firstUse.size()));
    if (added) firstUse.push_back(&corners[i]);
    cornerVertex[i] = it->second;
  }
  vertexCount = static_cast<int32_t>(firstUse.size());
  indexCount = static_cast<int32_t>(corners.size());
  triangleCount = indexCount / 3;
  if (!vertices) vertices = AllocVertices(vertexCount), vertexRoom = vertexCount;
  if (!indices) indices = AllocIndices(indexCount), indexRoom = indexCount;
  if (!vertices || !indices) return;
  for (int32_t v = 0; v < vertexCount; ++v) {
    const Corner& c = *firstUse[v];
    const plat::d3d::D3DVECTOR& p = positions[c.position - 1];
    D3DVERTEX& d = vertices[v];
    d = D3DVERTEX{};
    d.x = p.x, d.y = p.y, d.z = -p.z;
    if (c.texture > 0) d.tu = texCoords[2 * (c.texture - 1)], d.tv = texCoords[2 * (c.texture - 1) + 1];
  }
  for (int32_t i = 0; i < indexCount; ++i) indices[i] = cornerVertex[i];
}
