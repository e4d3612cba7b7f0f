// The DirectX ".x" path: the file header picks the encoding; the text reader takes the first mesh
// object's positions (z mirrored), faces and texture co-ordinates line by line. The binary token
// loop is in mesh_x_binary.cpp.
#include <cstring>
#include <vector>

#include "data/script_stream.h"
#include "gfx3d/mesh.h"
#include "gfx3d/mesh_text.h"
#include "gfx3d/mesh_x_file.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"

namespace {

constexpr int kLineLength = 255;

// The first character goes into the lowest byte, matching words read by read_le32: "txt " becomes
// 0x20747874.
constexpr uint32_t four_cc(const char (&c)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(c[0])) | static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(c[3])) << 24;
}

bool begins_with_digit(const char* line) { return *line >= '0' && *line <= '9'; }

}  // namespace

// False means only that the file could not be read, and makes Load restore the old geometry. A
// short header or an encoding other than "txt " and "bin " returns true with the counts still 0.
bool CMesh3D::ReadX(const char* path) {
  std::vector<uint8_t> bytes;
  if (!plat::read_file(path, bytes)) return false;
  size_t pos = 0;
  auto word = [&](uint32_t& out) {
    // pos moves only after this test, so it never passes the size and the subtraction cannot wrap.
    if (bytes.size() - pos < 4) return false;
    out = read_le32(bytes.data() + pos);
    pos += 4;
    return true;
  };
  std::memset(xHeader, 0, sizeof xHeader);
  if (!word(xHeader[0]) || !word(xHeader[1]) || !word(xHeader[2]) || !word(xHeader[3])) return true;
  // After "cmp " one more word follows and takes over xHeader[3], which the binary branch tests
  // for the float size. The first three characters of the tag stay in xHeader[4].
  if (xHeader[3] == four_cc("cmp ")) {
    xHeader[4] = xHeader[3] & 0x00FFFFFF;
    if (!word(xHeader[3])) return true;
  }
  if (xHeader[2] == four_cc("txt ")) {
    CScriptStream s;
    if (s.Open(path)) {
      // The order matters: ReadXTextCoords does not seek, but goes on from where ReadXText
      // stopped, and it needs the vertices and vertexCount set there.
      ReadXText(s);
      ReadXTextCoords(s);
    }
  } else if (xHeader[2] == four_cc("bin ")) {
    MeshXFile f(std::move(bytes), pos, xHeader[3] != four_cc("0032"));
    // read_object compares depths from its entry onwards, so both counters start afresh for each
    // file.
    readerDepth = 0;
    objectNesting = 0;
    uint16_t token;
    while (f.u16(token)) ReadXToken(token, f);
  }
  return true;
}

void CMesh3D::ReadXText(CScriptStream& s) {
  s.Seek(0);
  char line[kLineLength + 1];
  bool found = false;
  while (!found && s.ReadLine(line, kLineLength)) found = text_begins(line, "MESH ") && std::strchr(line, '{');
  if (!found || !s.ReadLine(line, kLineLength)) return;
  const int32_t v = text_int(line);
  if (v < 0 || v > kMeshMaxVertices) return Refuse("more vertices than a mesh holds");
  vertexCount = v;
  if (!vertices) vertices = AllocVertices(vertexCount), vertexRoom = vertexCount;
  for (int32_t i = 0; i < vertexCount && vertices && s.ReadLine(line, kLineLength); ++i) {
    // The line "1.0;2.0;3.0;," gives (1, 2, -3). y and z are 0 when their semicolon is missing.
    const char* y = text_after(line, ";");
    const char* z = text_after(y, ";");
    D3DVERTEX& d = vertices[i];
    d = D3DVERTEX{};
    d.x = text_float(line);
    d.y = y ? text_float(y) : 0;
    d.z = z ? -text_float(z) : 0;
  }
  found = false;
  while (!found && s.ReadLine(line, kLineLength)) found = begins_with_digit(line);
  if (!found) return;
  const int32_t f = text_int(line);
  if (f < 0 || f > kMeshMaxIndices / 3) return Refuse("more faces than a mesh holds");
  triangleCount = f;
  indexCount = 3 * f;
  if (!indices) indices = AllocIndices(indexCount), indexRoom = indexCount;
  for (int32_t t = 0; t < triangleCount && indices && s.ReadLine(line, kLineLength); ++t) {
    // The text before the first semicolon is the corner count and is passed over: "3;0,1,2;,"
    // stores 0, 1, 2. A face with more corners gives its first three.
    const char* at = text_after(line, ";");
    for (int k = 0; k < 3 && at; ++k) {
      const int32_t corner = text_int(at);
      // The range is checked on the 32-bit value, before the cast to 16 bits could turn a large
      // number into a valid index.
      if (corner < 0 || corner >= vertexCount) return Refuse("a face corner names no vertex");
      indices[3 * t + k] = static_cast<uint16_t>(corner);
      at = text_after(at, ",");
    }
  }
}

void CMesh3D::ReadXTextCoords(CScriptStream& s) {
  char line[kLineLength + 1];
  bool found = false;
  while (!found && s.ReadLine(line, kLineLength))
    found = text_begins(line, "MESHTEXTURECOORDS ") && std::strchr(line, '{');
  // The line read here holds the co-ordinate count and is dropped; vertexCount bounds the loop
  // instead.
  if (!found || !vertices || !s.ReadLine(line, kLineLength)) return;
  for (int32_t i = 0; i < vertexCount && s.ReadLine(line, kLineLength); ++i) {
    const char* v = text_after(line, ";");
    vertices[i].tu = text_float(line);
    // FinishGeometry flips v again, so the two cancel out: 0.25 is stored as 0.75 and ends as
    // 0.25.
    vertices[i].tv = 1 - (v ? text_float(v) : 0);
  }
}
