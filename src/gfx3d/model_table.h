// What load_models loads, as tables: the meshes of the model table with their keyframes, extra
// textures and flags, and the texture slots filled from picture files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One mesh. `model` and `texture` may hold one printf number field, filled with `first` for the
// mesh's own file and with first + 1 .. last for the further keyframes (same place and width).
struct ModelRow {
  int16_t entry;
  const char* model;
  int8_t first, last;
  const char* texture;
  float scale;
  uint8_t flags;                      // for CMesh3D::Prepare
  std::array<const char*, 4> extras;  // texture slots 1..4 of the mesh
  bool centred;
};
constexpr int kModelRows = 35;
extern const ModelRow modelRows[kModelRows];

// A run of texture slots from picture files.
struct TextureFileRow {
  int16_t slot;
  const char* file;
  bool direct3dOnly;  // loaded only when d3dMode is 4
  bool flipped;       // turned upside down after loading
};
constexpr int kTextureFileRows = 48;
extern const TextureFileRow textureFileRows[kTextureFileRows];

// A file name of a row with its number field filled.
std::string model_file_name(const char* pattern, int number);
