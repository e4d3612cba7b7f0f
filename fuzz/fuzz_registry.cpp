// "registry.ini", the settings store: the first part is the file as it lies in $GH2_HOME, the second
// and third a key path and a value name. The game's own values and the named value are read from
// it; then a DWORD is written under the named value (the whole file is written again from what was
// read) and every value read before must read back the same, the new one as written.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/sys/settings.h"

namespace {

namespace settings = plat::settings;

constexpr std::string_view kGameKey = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";

struct Read {
  std::string key, name;
  bool found = false;
  std::vector<uint8_t> bytes;
  settings::ValueType type{};
};

Read read(std::string_view key, std::string_view name) {
  Read r{std::string(key), std::string(name)};
  uint32_t size = 0;
  settings::read_value(key, name, nullptr, &size, &r.type);  // the size it needs
  r.bytes.resize(size);
  uint32_t capacity = size;
  r.found = settings::read_value(key, name, r.bytes.data(), &capacity, &r.type);
  if (r.found) r.bytes.resize(capacity);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 3);  // file, key path, value name
  const std::string key(parts[1].begin(), parts[1].end()), name(parts[2].begin(), parts[2].end());
  fuzz::write_scratch("registry.ini", parts[0]);
  settings::reset_cache();

  std::vector<Read> before;
  for (const char* value : {"GH2_VOL_MUS", "GH2_GRF", "KGR4", "KGR7"}) before.push_back(read(kGameKey, value));
  std::string text;
  settings::read_string(kGameKey, "GH2_GRF", text);
  std::vector<uint8_t> binary;
  settings::read_binary(key, name, binary);

  const bool ours =
      !(key == kGameKey && (name == "GH2_VOL_MUS" || name == "GH2_GRF" || name == "KGR4" || name == "KGR7"));
  if (ours && settings::write_dword(key, name, 0x12345678)) {
    settings::reset_cache();
    uint32_t got = 0;
    if (!settings::read_dword(key, name, got) || got != 0x12345678) __builtin_trap();
    for (const Read& r : before) {
      const Read again = read(r.key, r.name);
      if (again.found != r.found || (r.found && (again.bytes != r.bytes || again.type != r.type))) __builtin_trap();
    }
  }
  settings::reset_cache();
  fuzz::remove_scratch("registry.ini");
  return 0;
}
