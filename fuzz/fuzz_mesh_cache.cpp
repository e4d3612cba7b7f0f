// The ".tmp" mesh cache: the input as the cache of a small model, which is parsed again and the
// cache rewritten whenever the input does not fit.
#include "fuzz_mesh_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  static const char kModel[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  fuzz::write_scratch("cached.obj", reinterpret_cast<const uint8_t*>(kModel), sizeof kModel - 1);
  fuzz::write_scratch("cached.tmp", data, size);
  char name[kMeshPathSize] = {};
  (fuzz::scratch() + "/cached.obj").copy(name, kMeshPathSize - 1);
  CMesh3D mesh(name, nullptr, 0);
  if (mesh.vertices) fuzz::touch(mesh.vertices, sizeof(*mesh.vertices) * static_cast<size_t>(mesh.vertexCount));
  if (mesh.indices) fuzz::touch(mesh.indices, sizeof(*mesh.indices) * static_cast<size_t>(mesh.indexCount));
  return 0;
}
