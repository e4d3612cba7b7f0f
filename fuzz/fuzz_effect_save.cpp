// The effect slots of a saved game: the raw slot table, then the "SAVESFX" block with the particle
// arrays of the live slots, read as a load reads them and written back as a save writes them.
#include <cstdio>
#include <vector>

#include "battle/control/effect_save.h"
#include "battle/control/reset.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "fuzz_support.h"
#include "platform/sys/addrwin.h"

namespace {

// A read-only stream over the bytes (an empty temporary file for none: a memory stream needs at
// least one byte).
std::FILE* open_bytes(fuzz::Bytes& bytes) {
  return bytes.empty() ? std::tmpfile() : fmemopen(bytes.data(), bytes.size(), "rb");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);  // slot table, particle block
  levelHeap = plat::heap_create();
  // A load reads the table, then the block, which frees every array slot it cannot fill; a load
  // whose table is cut short fails and leaves the slots empty.
  std::FILE* table = open_bytes(parts[0]);
  std::FILE* block = open_bytes(parts[1]);
  if (table && block && read_effect_slots(table))
    read_effect_particles(block);
  else
    reset_effect_slots();
  if (table) std::fclose(table);
  if (block) std::fclose(block);
  if (std::FILE* out = std::tmpfile()) {
    write_effect_slots(out);
    write_effect_particles(out);
    std::fclose(out);
  }
  reset_control_state();
  reset_troops_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  return 0;
}
