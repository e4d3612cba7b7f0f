// Script streams: a script file read line by line through the preprocessor (jumps, loops, ranges,
// clean-up) with a long and a short line buffer, and its raw lines cleaned with small buffers.
#include <cstring>

#include "data/script_stream.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::string path = fuzz::write_scratch("fz.txt", data, size);
  for (int n : {255, 17}) {
    reset_script_loops();
    CScriptStream s;
    if (!s.Open(path.c_str())) return 0;
    std::vector<char> line(static_cast<size_t>(n) + 1);
    while (s.ReadLine(line.data(), n)) {
      if (std::strlen(line.data()) > static_cast<size_t>(n)) __builtin_trap();
    }
  }
  CScriptStream s;
  if (!s.Open(path.c_str())) return 0;
  char raw[101];
  while (s.ReadRawLine(raw, 100) != 0) {
    for (int bufferSize : {101, 8, 1}) {
      char copy[101];
      std::memcpy(copy, raw, sizeof copy);
      copy[bufferSize - 1] = 0;
      CScriptStream::CleanLine(copy, bufferSize);
    }
  }
  reset_script_loops();
  return 0;
}
