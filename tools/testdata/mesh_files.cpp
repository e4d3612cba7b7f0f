/*
 * Turns one TestMesh into model files of several formats. The text writers each build a whole
 * string from the mesh, while XWriter appends tokens to a byte vector that already starts with the
 * file header. Its calls return the writer itself, so they chain, and the order of calls is the
 * order in the file. Apart from the counts that mesh derives, nothing checks that a token stream
 * makes sense, so balanced braces and truthful counts are up to the caller.
 */
#include "testdata/mesh_files.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/sys/paths.h"

namespace testdata {

namespace {

// %g keeps six significant digits and drops trailing zeros: 1 gives "1", a third gives "0.333333".
// Finer differences between positions are lost in the text formats.
std::string num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

}  // namespace

TestMesh one_triangle() {
  TestMesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.uvs = {{0, 0}, {1, 0}, {0, 1}};
  m.faces = {{0, 1, 2}};
  return m;
}

std::string asc_text(const TestMesh& mesh) {
  std::string t = "Named object: \"Model\"\nTri-mesh, Vertices: " + std::to_string(mesh.positions.size()) +
                  "     Faces: " + std::to_string(mesh.faces.size()) + "\nVertex list:\n";
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const auto& p = mesh.positions[i];
    t += "Vertex " + std::to_string(i) + ":  X:" + num(p[0]) + "     Y:" + num(p[1]) + "     Z:" + num(p[2]);
    // Vertices beyond the end of uvs simply get no U and V, so a short list is allowed here.
    if (i < mesh.uvs.size()) t += "     U:" + num(mesh.uvs[i][0]) + "     V:" + num(mesh.uvs[i][1]);
    t += "\n";
  }
  t += "Face list:\n";
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    const auto& f = mesh.faces[i];
    // at() throws std::out_of_range for a face with fewer than three corners. Further corners are
    // dropped: a quad 0, 1, 2, 3 is written as the triangle 0, 1, 2.
    t += "Face " + std::to_string(i) + ":    A:" + std::to_string(f.at(0)) + " B:" + std::to_string(f.at(1)) +
         " C:" + std::to_string(f.at(2)) + " AB:1 BC:1 CA:1\nMaterial:\"Stone\"\nSmoothing:  1\n";
  }
  return t;
}

std::string obj_text(const TestMesh& mesh) {
  std::string t = "# model\no Model\n";
  for (const auto& p : mesh.positions) t += "v " + num(p[0]) + " " + num(p[1]) + " " + num(p[2]) + "\n";
  for (const auto& uv : mesh.uvs) t += "vt " + num(uv[0]) + " " + num(uv[1]) + "\n";
  t += "vn 0 0 1\ns 1\n";
  for (const auto& f : mesh.faces) {
    t += "f";
    for (uint32_t c : f) {
      t.append(" ").append(std::to_string(c + 1));
      // Position and texture numbers are the same because uvs run parallel to positions; the final
      // 1 is the single normal written above. Corner 0 becomes "1/1/1", or just "1" without uvs.
      if (!mesh.uvs.empty()) t.append("/").append(std::to_string(c + 1)).append("/1");
    }
    t += "\n";
  }
  return t;
}

std::string x_text(const TestMesh& mesh) {
  std::string t = "xof 0302txt 0032\n\ntemplate Mesh {\n <3D82AB44-62DA-11cf-AB39-0020AF71E433>\n}\n\n";
  t.append("Mesh Model {\n ").append(std::to_string(mesh.positions.size())).append(";\n");
  for (const auto& p : mesh.positions)
    t.append(" ").append(num(p[0])).append(";").append(num(p[1])).append(";").append(num(p[2])).append(";,\n");
  t.append(" ").append(std::to_string(mesh.faces.size())).append(";\n");
  for (const auto& f : mesh.faces) {
    t.append(" ").append(std::to_string(f.size())).append(";");
    // The corner count comes first, so faces of any size fit: the triangle 0, 1, 2 is written as
    // "3;0,1,2;,".
    for (size_t i = 0; i < f.size(); ++i) t.append(i ? "," : "").append(std::to_string(f[i]));
    t += ";,\n";
  }
  if (!mesh.uvs.empty()) {
    t.append(" MeshTextureCoords {\n  ").append(std::to_string(mesh.uvs.size())).append(";\n");
    for (const auto& uv : mesh.uvs) t.append("  ").append(num(uv[0])).append(";").append(num(uv[1])).append(";,\n");
    t += " }\n";
  }
  return t + "}\n";
}

// Any size word other than "0032" switches reals to doubles. Each word needs at least four
// characters, since exactly four are copied, without a terminator.
XWriter::XWriter(const char* format, const char* floatSize) : bytes(16), doubles_(std::strcmp(floatSize, "0032") != 0) {
  const char* words[4] = {"xof ", "0302", format, floatSize};
  for (size_t i = 0; i < 4; ++i) std::memcpy(&bytes[4 * i], words[i], 4);
}

void XWriter::u16(uint16_t v) {
  bytes.push_back(static_cast<uint8_t>(v));
  bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void XWriter::u32(uint32_t v) {
  u16(static_cast<uint16_t>(v));
  u16(static_cast<uint16_t>(v >> 16));
}

XWriter& XWriter::token(uint16_t code) {
  u16(code);
  return *this;
}

// Token 1, a 32-bit length in bytes, then the characters with neither terminator nor padding.
XWriter& XWriter::name(const std::string& s) {
  u16(1);
  u32(static_cast<uint32_t>(s.size()));
  bytes.insert(bytes.end(), s.begin(), s.end());
  return *this;
}

XWriter& XWriter::string(const std::string& s) {
  u16(2);
  u32(static_cast<uint32_t>(s.size()));
  bytes.insert(bytes.end(), s.begin(), s.end());
  u16(20);  // ";"
  return *this;
}

XWriter& XWriter::integer(uint32_t v) {
  u16(3);
  u32(v);
  return *this;
}

XWriter& XWriter::integers(const std::vector<uint32_t>& values) {
  return integers_counted(static_cast<uint32_t>(values.size()), values);
}

// The count is written as given and never compared with the values: a count of 1000 with three
// values makes a list that promises more than follows.
XWriter& XWriter::integers_counted(uint32_t count, const std::vector<uint32_t>& values) {
  u16(6);
  u32(count);
  for (uint32_t v : values) u32(v);
  return *this;
}

XWriter& XWriter::reals(const std::vector<float>& values) {
  u16(7);
  u32(static_cast<uint32_t>(values.size()));
  for (float v : values) {
    // The token is the same for both widths, so a reader can tell them apart only by the header's
    // size word; doubles_ keeps the two in step. A double goes out low half first, which keeps all
    // eight bytes little-endian.
    if (doubles_) {
      const uint64_t b = std::bit_cast<uint64_t>(static_cast<double>(v));
      u32(static_cast<uint32_t>(b));
      u32(static_cast<uint32_t>(b >> 32));
    } else {
      u32(std::bit_cast<uint32_t>(v));
    }
  }
  return *this;
}

XWriter& XWriter::open() { return token(10); }
XWriter& XWriter::close() { return token(11); }

XWriter& XWriter::mesh(const TestMesh& m) {
  name("Mesh").name("Model").open();
  integers({static_cast<uint32_t>(m.positions.size())});
  std::vector<float> p;
  for (const auto& v : m.positions) p.insert(p.end(), v.begin(), v.end());
  reals(p);
  // Positions and faces each become one flat list. A single triangle gives the integers 1, 3, 0,
  // 1, 2: the face count, then a corner count before each face's corners.
  std::vector<uint32_t> faces{static_cast<uint32_t>(m.faces.size())};
  for (const auto& f : m.faces) {
    faces.push_back(static_cast<uint32_t>(f.size()));
    faces.insert(faces.end(), f.begin(), f.end());
  }
  integers(faces);
  if (!m.uvs.empty()) {
    std::vector<float> uv;
    for (const auto& t : m.uvs) uv.insert(uv.end(), t.begin(), t.end());
    name("MeshTextureCoords").open().integers({static_cast<uint32_t>(m.uvs.size())}).reals(uv).close();
  }
  if (!m.materials.empty()) {
    // Number of materials, number of face entries, then the entries themselves. The second number
    // follows faceMaterials, not faces, so the two can disagree in the file.
    std::vector<uint32_t> list{static_cast<uint32_t>(m.materials.size()),
                               static_cast<uint32_t>(m.faceMaterials.size())};
    list.insert(list.end(), m.faceMaterials.begin(), m.faceMaterials.end());
    name("MeshMaterialList").open().integers(list);
    for (const TestMaterial& mat : m.materials) {
      // Eleven reals per material: four of face colour, the power, three specular and three
      // emissive.
      std::vector<float> r(mat.face.begin(), mat.face.end());
      r.push_back(mat.power);
      r.insert(r.end(), mat.specular.begin(), mat.specular.end());
      r.insert(r.end(), mat.emissive.begin(), mat.emissive.end());
      // The first close ends TextureFilename and the second Material. Materials are nested in the
      // list, whose own brace closes only after the loop.
      name("Material").open().reals(r).name("TextureFilename").open().string("stone.tga").close().close();
    }
    close();
  }
  return close();
}

bool write_text_file(const std::string& path, const std::string& text) {
  return plat::write_file(path, text.data(), text.size());
}

}  // namespace testdata
