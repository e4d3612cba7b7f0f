// Language tables: a ".lng" file searched for keys that it names itself and for one it lacks,
// twice each (the second answer may come from the caches), and one copied text.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/text_table.h"
#include "data/script_stream.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::string path = fuzz::write_scratch("fz.lng", data, size);
  // The keys: what stands before a colon at the start of the first lines.
  std::vector<std::string> keys = {"NOPE"};
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at < text.size() && keys.size() < 6;) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0 && colon < kTextKeySize) keys.push_back(line.substr(0, colon));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  reset_script_loops();
  auto table = std::make_unique<CTextTable>();
  if (!table->Open(path.c_str())) return 0;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& k : keys) fuzz::touch(table->LookupText(k.c_str()), 1);
  }
  const char* copy = table->GetText(keys.back().c_str());
  fuzz::touch(copy, std::strlen(copy) + 1);
  reset_script_loops();
  return 0;
}
