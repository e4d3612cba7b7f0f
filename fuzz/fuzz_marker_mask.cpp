// Marker masks of the deployment map: the bytes parsed as a colour-mapped TGA picture, and every
// pixel of the mask read.
#include "fuzz_support.h"
#include "ui/battle/marker_mask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  MarkerMask* m = marker_mask_from_tga(data, size);
  if (m == nullptr) return 0;
  volatile unsigned sum = 0;
  for (size_t i = 0; i < size_t{m->width} * m->height; ++i) sum = sum + m->pixels[i];
  free_marker_mask(m);
  return 0;
}
