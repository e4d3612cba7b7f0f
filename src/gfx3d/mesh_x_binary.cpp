// The binary ".x" reader: a loop of u16 tokens, each read with its data and traced to the debugger
// output; the names of the known objects start their object readers. An object reader hands tokens
// to ReadXToken until the brace depth changes, then takes the lists it wants itself until the
// depth is back, handing everything else on. Lists are read only as far as the file and the
// mesh's arrays reach; the rest of a list is passed over, so the token stream stays in step.
#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx3d/mesh.h"
#include "gfx3d/mesh_x_file.h"

namespace {

// Object readers open inside each other beyond this depth are read as plain tokens.
constexpr int32_t kMaxObjectNesting = 32;

// Indexed by token minus XTOKEN_WORD, so the names must stay in the order of the token values.
const char* const kTypeNames[] = {"TOKEN_WORD",    "TOKEN_DWORD",   "TOKEN_FLOAT",  "TOKEN_DOUBLE", "TOKEN_CHAR",
                                  "TOKEN_UCHAR",   "TOKEN_SWORD",   "TOKEN_SDWORD", "TOKEN_VOID",   "TOKEN_LPSTR",
                                  "TOKEN_UNICODE", "TOKEN_CSTRING", "TOKEN_ARRAY"};

// The buffer holds a full name plus 64 characters for the rest of the format; snprintf cuts
// anything longer.
std::string format(const char* f, auto... args) {
  char buffer[kXNameLength + 64];
  std::snprintf(buffer, sizeof buffer, f, args...);
  return buffer;
}

// Reads `count` list values and traces them `perLine` to a line.
template <class Read>
void trace_values(uint32_t count, int perLine, Read read) {
  std::string line;
  for (uint32_t i = 0; i < count; ++i) {
    std::string value;
    if (!read(value)) break;
    line += value;
    // A line goes out when it is full or the list ends: 8 values at 6 to a line give lines of 6
    // and 2.
    if ((i + 1) % perLine == 0 || i + 1 == count) {
      CMesh3D::Trace((line + "\n").c_str());
      line.clear();
    }
  }
  // Text is left here only when a read failed in the middle of a line; what was gathered until
  // then is still traced.
  if (!line.empty()) CMesh3D::Trace((line + "\n").c_str());
}

void trace_integer_list(MeshXFile& f, uint32_t count) {
  CMesh3D::Trace(format("TOKEN_INTEGER_LIST %d\n", static_cast<int>(count)).c_str());
  trace_values(count, 6, [&](std::string& out) {
    uint32_t v;
    if (!f.u32(v)) return false;
    out = format("%d ", static_cast<int>(v));
    return true;
  });
}

void trace_real_list(MeshXFile& f, uint32_t count) {
  CMesh3D::Trace(format("TOKEN_REALNUM_LIST %d\n", static_cast<int>(count)).c_str());
  trace_values(count, 3, [&](std::string& out) {
    float v;
    if (!f.real(v)) return false;
    out = format("%f ", static_cast<double>(v));
    return true;
  });
}

// The object loop shared by every object reader; `take` returns true for a token it consumed.
template <class Take>
void read_object(CMesh3D& m, MeshXFile& f, Take take) {
  // The depth at entry marks the object's outside. Entered at depth 0, the first loop passes
  // tokens on until the opening brace makes it 1, and the second offers tokens to `take` until the
  // closing brace brings it back to 0. Both also end when no further token can be read. A known
  // object inside is consumed by its own reader through ReadXToken, so its tokens do not reach
  // this `take`.
  const uint16_t start = m.readerDepth;
  uint16_t token;
  ++m.objectNesting;
  while (m.readerDepth == start && f.u16(token)) m.ReadXToken(token, f);
  while (m.readerDepth != start && f.u16(token))
    if (!take(token)) m.ReadXToken(token, f);
  --m.objectNesting;
}

}  // namespace

void CMesh3D::ReadXToken(uint16_t token, MeshXFile& f) {
  uint32_t n = 0;
  // The buffer is static and shared with the nested calls that object readers make, which
  // overwrite it. It must not be read again once a reader has been entered.
  static char text[kXNameLength + 1];
  switch (token) {
    case XTOKEN_NAME: {
      if (!f.u32(n)) return;
      f.text(n, text);
      if (strcasecmp(text, "single_mesh_object") == 0) return;
      Trace(format("%s\n", text).c_str());
      // This bounds the recursion between ReadXToken and read_object. Past the limit a name starts
      // no reader, but its braces still change readerDepth, so the enclosing loops find their
      // ends.
      if (objectNesting >= kMaxObjectNesting) return;
      using Reader = void (CMesh3D::*)(MeshXFile&);
      static const struct {
        const char* name;
        Reader read;
      } objects[] = {{"MeshMaterialList", &CMesh3D::ReadXMaterialList},
                     {"MeshNormals", &CMesh3D::ReadXNormals},
                     {"MeshTextureCoords", &CMesh3D::ReadXTexCoords},
                     {"Mesh", &CMesh3D::ReadXMesh},
                     {"Material", &CMesh3D::ReadXMaterial},
                     {"TextureFilename", &CMesh3D::ReadXTextureFilename},
                     {"Header", &CMesh3D::ReadXHeader}};
      // Whole names are compared, so "Mesh" does not catch "MeshNormals" and the order of the
      // table is free.
      for (const auto& o : objects)
        if (strcasecmp(text, o.name) == 0) return (this->*o.read)(f);
      return;
    }
    case XTOKEN_STRING: {
      uint16_t terminator;
      // A string carries a closing u16 after its text. It has to be consumed here, or the loop
      // would take it for the next token.
      if (!f.u32(n) || !f.text(n, text) || !f.u16(terminator)) return;
      Trace(format("%s\n", text).c_str());
      return;
    }
    case XTOKEN_INTEGER:
      if (f.u32(n)) Trace(format("TOKEN_INTEGER %d\n", static_cast<int>(n)).c_str());
      return;
    case XTOKEN_GUID: {
      uint32_t a;
      uint16_t b, c;
      // The eight tail bytes are followed by a zero, so they can be printed as text. With the u32
      // and two u16 before them they make up the 16 bytes of a GUID.
      char tail[9] = {};
      if (!f.u32(a) || !f.u16(b) || !f.u16(c) || !f.text(8, tail)) return;
      Trace(format("TOKEN_GUID %x,%x,%x,%8.8s\n", a, b, c, tail).c_str());
      return;
    }
    case XTOKEN_INTEGER_LIST:
      if (f.u32(n)) trace_integer_list(f, n);
      return;
    case XTOKEN_REALNUM_LIST:
      if (f.u32(n)) trace_real_list(f, n);
      return;
    default: break;
  }
  static const char kPunctuation[] = "{}()[]<>.,;";
  if (token >= XTOKEN_OBRACE && token <= XTOKEN_SEMICOLON) {
    // Opening and closing brackets alternate from XTOKEN_OBRACE on, the closing ones having odd
    // values. All four kinds move the same depth, while dot, comma and semicolon leave it alone.
    if (token <= XTOKEN_CANGLE) readerDepth = static_cast<uint16_t>(readerDepth + ((token & 1) ? -1 : 1));
    Trace(format("%c\n", kPunctuation[token - XTOKEN_OBRACE]).c_str());
  } else if (token == XTOKEN_TEMPLATE) {
    Trace("TOKEN_TEMPLATE\n");
  } else if (token >= XTOKEN_WORD && token <= XTOKEN_ARRAY) {
    Trace(format("%-15s", kTypeNames[token - XTOKEN_WORD]).c_str());
  } else {
    Trace(format("TOKEN %d\n", token).c_str());
  }
}

// The lists are told apart by type and length: a single integer is the vertex count, a real list
// the positions, and a longer integer list the faces. They must come in that order, since
// positions are sized by the count and corners are checked against vertexCount.
void CMesh3D::ReadXMesh(MeshXFile& f) {
  int32_t meshVertices = 0;
  read_object(*this, f, [&](uint16_t token) {
    // While the first keyframe loads, lists are taken only until both arrays exist, so later mesh
    // objects are merely traced. In later keyframes they are read again, into the arrays already
    // allocated. After a refusal nothing more is taken.
    const bool wanted = !refused && (!indices || !vertices || !loading_first_keyframe(*this));
    if (!wanted || (token != XTOKEN_INTEGER_LIST && token != XTOKEN_REALNUM_LIST)) return false;
    uint32_t count = 0;
    if (!f.u32(count)) return true;
    if (token == XTOKEN_REALNUM_LIST) {
      if (meshVertices > kMeshMaxVertices) {
        Refuse("more vertices than a mesh holds");
      } else {
        vertexCount = meshVertices;
        if (!vertices) vertices = AllocVertices(vertexCount), vertexRoom = vertexCount;
        // The arrays keep the size of their first allocation, so a later object may be smaller but
        // not larger.
        if (vertexCount > vertexRoom) Refuse("a later mesh object is larger than the first");
      }
      uint32_t read = 0;
      for (int32_t i = 0; !refused && vertices && i < vertexCount && read + 3 <= count; ++i, read += 3) {
        D3DVERTEX& d = vertices[i];
        d = D3DVERTEX{};
        if (!f.real(d.x) || !f.real(d.y) || !f.real(d.z)) return true;
        // The starting normal points from the origin to the vertex, (3, 4, 0) giving (0.6, 0.8,
        // 0). FinishGeometry adds the face normals onto it. A vertex at the origin keeps a zero
        // normal.
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (len > 0) d.nx = d.x / len, d.ny = d.y / len, d.nz = d.z / len;
      }
      // `read` counts the reals used for whole vertices; the remainder is passed over so that the
      // next token is read from its proper place.
      f.skip_reals(count - read);
      return true;
    }
    if (count == 1) {
      uint32_t v = 0;
      // A larger count is cut to one past the limit, so it fits the signed type and still fails
      // the test made when the positions arrive.
      if (f.u32(v)) meshVertices = static_cast<int32_t>(std::min<uint32_t>(v, kMeshMaxVertices + 1));
      return true;
    }
    // The shortest usable face list has five entries: the number of faces, a corner count and
    // three corners.
    if (count < 5) {
      trace_integer_list(f, count);
      return true;
    }
    // The list is kept whole because it is walked twice, first to size the index array and then to
    // fill it. It grows by what is actually read, so a count beyond the end of the file reserves
    // nothing.
    std::vector<uint32_t> list;
    for (uint32_t i = 0, v; i < count && f.u32(v); ++i) list.push_back(v);
    if (list.empty()) return true;
    // Faces of k corners count k - 2 triangles each and are split as a fan.
    uint64_t triangles = 0;
    // In 2, 4,0,1,2,3, 3,4,5,6 the first face at place 1 gives two triangles, the second at place
    // 6 gives one: three triangles and 9 indices. Faces of fewer than three corners add none.
    for (size_t at = 1, face = 0; face < list[0] && at < list.size(); ++face) {
      triangles += list[at] >= 3 ? list[at] - 2 : 0;
      at += 1 + static_cast<size_t>(list[at]);
    }
    if (triangles > static_cast<uint64_t>(kMeshMaxIndices / 3)) {
      Refuse("more faces than a mesh holds");
      return true;
    }
    triangleCount = static_cast<int32_t>(triangles);
    indexCount = 3 * triangleCount;
    if (!indices) indices = AllocIndices(indexCount), indexRoom = indexCount;
    if (indexCount > indexRoom) {
      Refuse("a later mesh object is larger than the first");
      return true;
    }
    int32_t out = 0;
    for (size_t at = 1, face = 0; indices && face < list[0] && at < list.size(); ++face) {
      const size_t k = list[at];
      // Each triangle joins the first corner to two neighbours, so the face 0,1,2,3 becomes 0,1,2
      // and 0,2,3. The test against list.size() stops the fan where a shortened list ends.
      for (size_t j = 1; j + 1 < k && at + j + 2 < list.size() && out + 3 <= indexCount; ++j) {
        for (uint32_t corner : {list[at + 1], list[at + 1 + j], list[at + 2 + j]}) {
          if (corner >= static_cast<uint32_t>(vertexCount)) {
            Refuse("a face corner names no vertex");
            return true;
          }
          indices[out++] = static_cast<uint16_t>(corner);
        }
      }
      at += 1 + k;
    }
    return true;
  });
}

void CMesh3D::ReadXMaterial(MeshXFile& f) {
  read_object(*this, f, [&](uint16_t token) {
    if (token != XTOKEN_REALNUM_LIST) return false;
    uint32_t count = 0;
    if (!f.u32(count)) return true;
    uint32_t read = 0;
    if (loading_first_keyframe(*this) && materialCursor >= kMeshMaterials) Trace("material refused: 30 are held\n");
    // Materials are kept from the first keyframe only; otherwise `read` stays 0 and the whole list
    // is skipped below.
    if (loading_first_keyframe(*this) && materialCursor < kMeshMaterials) {
      D3DMATERIAL* m = AllocMaterial();
      if (!m) return true;
      // The pointers stand in the order of the file's reals: four diffuse, the power, three
      // specular, three emissive. A shorter list leaves the later fields as AllocMaterial gave
      // them.
      float* fields[11] = {&m->diffuse.r,  &m->diffuse.g,  &m->diffuse.b,  &m->diffuse.a,
                           &m->power,      &m->specular.r, &m->specular.g, &m->specular.b,
                           &m->emissive.r, &m->emissive.g, &m->emissive.b};
      for (; read < count && read < 11; ++read)
        if (!f.real(*fields[read])) break;
      materials[materialCursor++] = m;
    }
    f.skip_reals(count - read);
    return true;
  });
}

void CMesh3D::ReadXMaterialList(MeshXFile& f) {
  read_object(*this, f, [&](uint16_t token) {
    // Once a face table exists, further integer lists go to ReadXToken and are only traced.
    if (token != XTOKEN_INTEGER_LIST || faceMaterials) return false;
    uint32_t count = 0, materialsNamed = 0, faces = 0;
    if (!f.u32(count)) return true;
    // The list opens with the numbers of materials and faces. Fewer than two entries cannot hold
    // both, and count - 2 below would wrap.
    if (count < 2) {
      f.skip_u32s(count);
      return true;
    }
    if (!f.u32(materialsNamed) || !f.u32(faces)) return true;
    materialCount = static_cast<int32_t>(std::min<uint32_t>(materialsNamed, kMeshMaterials));
    uint32_t read = 0;
    // The table is indexed by triangle, so it is kept only when the file has one face per
    // triangle. Two quads become four triangles for two entries; no table is stored then, and
    // DrawByMaterial uses a single call. The mesh's faces must have been read first, as
    // triangleCount comes from them.
    if (static_cast<int64_t>(faces) == triangleCount && triangleCount > 0 && loading_first_keyframe(*this)) {
      faceMaterials = AllocIndices(triangleCount);
      for (uint32_t v; faceMaterials && read < count - 2 && read < faces && f.u32(v); ++read)
        faceMaterials[read] = static_cast<uint16_t>(v);
    }
    f.skip_u32s(count - 2 - read);
    return true;
  });
}

void CMesh3D::ReadXNormals(MeshXFile& f) {
  // The file's normals are not used: the vertex normals come from FinishGeometry.
  read_object(*this, f, [&](uint16_t token) {
    uint32_t count = 0;
    if (token != XTOKEN_INTEGER_LIST && token != XTOKEN_REALNUM_LIST) return false;
    // The count decides how much to skip, and the token type decides the width of each entry.
    if (f.u32(count)) token == XTOKEN_INTEGER_LIST ? f.skip_u32s(count) : f.skip_reals(count);
    return true;
  });
}

void CMesh3D::ReadXTexCoords(MeshXFile& f) {
  read_object(*this, f, [&](uint16_t token) {
    uint32_t count = 0;
    if (token == XTOKEN_INTEGER_LIST) {
      // The integer list is passed over; the loop below is bounded by vertexCount and by the
      // length of the real list.
      if (f.u32(count)) f.skip_u32s(count);
      return true;
    }
    if (token != XTOKEN_REALNUM_LIST) return false;
    if (!f.u32(count)) return true;
    uint32_t read = 0;
    if (loading_first_keyframe(*this) && vertices)
      for (int32_t i = 0; i < vertexCount && read + 2 <= count; ++i, read += 2)
        if (!f.real(vertices[i].tu) || !f.real(vertices[i].tv)) return true;
    // Pairs beyond the vertices, and the whole list in later keyframes, are skipped to keep the
    // token stream in step.
    f.skip_reals(count - read);
    return true;
  });
}

void CMesh3D::ReadXTextureFilename(MeshXFile& f) {
  // Textures come only from the names given to Load.
  read_object(*this, f, [&](uint16_t token) {
    if (token != XTOKEN_STRING) return false;
    static char name[kXNameLength + 1];
    uint32_t n = 0;
    uint16_t terminator;
    // The name is read only to move past it, together with the u16 that closes a string.
    if (f.u32(n) && f.text(n, name)) f.u16(terminator);
    return true;
  });
}

void CMesh3D::ReadXHeader(MeshXFile& f) {
  // Taking no token sends the header's contents through ReadXToken, which traces them and follows
  // the braces to the end of the object.
  read_object(*this, f, [](uint16_t) { return false; });
}
