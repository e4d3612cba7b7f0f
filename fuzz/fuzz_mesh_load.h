// What the mesh fuzz targets share: the input written as a model file of the scratch folder and
// loaded as two keyframes of one mesh (the second load reads the cache the first one wrote, unless
// the cache itself is the input).
#pragma once

#include <cstring>
#include <string>

#include "base/shared_flags.h"
#include "fuzz_support.h"
#include "gfx3d/mesh.h"

namespace fuzz {

inline void load_mesh_input(const char* file, const uint8_t* data, size_t size, bool reload) {
  init();
  const std::string path = write_scratch(file, data, size);
  if (reload)
    runFlags |= RF_RELOAD_MODELS;
  else
    runFlags &= ~RF_RELOAD_MODELS;
  char name[kMeshPathSize] = {};
  path.copy(name, kMeshPathSize - 1);
  CMesh3D mesh(name, nullptr, 0);
  path.copy(name, kMeshPathSize - 1);
  mesh.Load(name, nullptr, 1);
  if (mesh.vertices) touch(mesh.vertices, sizeof(*mesh.vertices) * static_cast<size_t>(mesh.vertexCount));
  if (mesh.indices) touch(mesh.indices, sizeof(*mesh.indices) * static_cast<size_t>(mesh.indexCount));
  runFlags &= ~RF_RELOAD_MODELS;
}

}  // namespace fuzz
