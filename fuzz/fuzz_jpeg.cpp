// JPEG pictures decoded from memory, into a vector and into a buffer that may be too small.
#include <vector>

#include "fuzz_support.h"
#include "platform/jpeg/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  plat::JpegInfo info;
  if (!plat::jpeg_read_info(data, size, &info)) return 0;
  std::vector<uint8_t> out;
  plat::jpeg_decode_bgr(data, size, out, &info);
  std::vector<uint8_t> small(size % 4096);
  plat::jpeg_decode_bgr(data, size, small.data(), small.size(), &info);
  return 0;
}
