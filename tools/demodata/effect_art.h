// The textures and meshes of the model list: glows with a soft radial fall-off, sparks and stars,
// smoke, fire, rain drops and splashes, snow flakes, the lightning and beam strips, stones and
// earth; other skins as soft noise in a colour of their name. Meshes: rough boulders for the
// numbered stones, a ball for the catapult shot, a flag for the banner models.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testdata/mesh_files.h"
#include "testdata/texture_files.h"

namespace demodata {

constexpr int kTextureSize = 32;

// The picture of a texture file of the model list, by its name (32 x 32, with alpha).
testdata::TestTga effect_texture(const std::string& name);
std::vector<uint8_t> effect_texture_file(const std::string& name);

// The mesh of a model file, by its name; false for the models that keep the plain square.
bool effect_mesh(const std::string& name, testdata::TestMesh& mesh);

}  // namespace demodata
