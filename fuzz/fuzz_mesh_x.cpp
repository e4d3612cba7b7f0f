// The ".x" model reader: the input as a model file, loaded twice (parsed, then from its cache).
#include "fuzz_mesh_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::remove_scratch("model.tmp");
  fuzz::load_mesh_input("model.x", data, size, false);
  return 0;
}
