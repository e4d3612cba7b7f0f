// Writers of 3D model files for tests: 3D-editor ASCII (".asc"), Wavefront (".obj") and DirectX
// ".x" in its text and binary encodings, from one small description of a mesh. XWriter composes
// binary ".x" token streams freely, for files the plain writer would not make.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testdata {

struct TestMaterial {
  std::array<float, 4> face{1, 1, 1, 1};  // r, g, b, a
  float power = 0;
  std::array<float, 3> specular{0, 0, 0};
  std::array<float, 3> emissive{0, 0, 0};
};

struct TestMesh {
  std::vector<std::array<float, 3>> positions;
  std::vector<std::array<float, 2>> uvs;     // one per position, or none
  std::vector<std::vector<uint32_t>> faces;  // corners: numbers of positions, from 0
  std::vector<TestMaterial> materials;       // binary ".x" only
  std::vector<uint32_t> faceMaterials;       // binary ".x" only; may differ in length from faces
};

// A mesh of one triangle: (0,0,0), (1,0,0), (0,1,0) with u, v = (0,0), (1,0), (0,1).
TestMesh one_triangle();

// The first face's line of an ".asc" file is "Face 0:"; three corners per face are written.
std::string asc_text(const TestMesh& mesh);
// "v" lines, "vt" lines (when uvs are given; each corner then names its own position's
// co-ordinate as "p/t"), "f" lines with every corner, numbers from 1.
std::string obj_text(const TestMesh& mesh);
// The text encoding: header "xof 0302txt 0032", one Mesh object with its texture co-ordinates.
std::string x_text(const TestMesh& mesh);

class XWriter {
 public:
  // The 16-byte header: "xof ", "0302", the format word ("bin ", "txt " ...) and the float size word.
  XWriter(const char* format = "bin ", const char* floatSize = "0032");
  XWriter& name(const std::string& s);
  XWriter& string(const std::string& s);
  XWriter& integer(uint32_t v);
  XWriter& integers(const std::vector<uint32_t>& values);  // the count written is values.size()
  XWriter& integers_counted(uint32_t count, const std::vector<uint32_t>& values);
  XWriter& reals(const std::vector<float>& values);
  XWriter& open();   // "{"
  XWriter& close();  // "}"
  XWriter& token(uint16_t code);
  // A whole Mesh object: vertex count, positions, faces, then texture co-ordinates and a material
  // list with its materials when the mesh has them.
  XWriter& mesh(const TestMesh& m);
  std::vector<uint8_t> bytes;

 private:
  void u16(uint16_t v);
  void u32(uint32_t v);
  bool doubles_;
};

bool write_text_file(const std::string& path, const std::string& text);

}  // namespace testdata
