// Unit types as the unit archive and a loose unit file bring them: every archive entry and the unit
// file read with and without buffers, then made into troops, bound and released.
#include <algorithm>
#include <vector>

#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "data/create_troop.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "data/unit_type.h"
#include "fuzz_support.h"

namespace {

constexpr int kMaxTypes = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::InScratch inScratch;
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 3);  // key, archive data, unit file
  const std::string key = fuzz::write_scratch("new_unit.key", parts[0]);
  const std::string dat = fuzz::write_scratch("new_unit.dat", parts[1]);
  fuzz::write_scratch("Unit500.dat", parts[2]);
  levelHeap = plat::heap_create();
  open_lib(&unitLib, dat.c_str(), key.c_str(), 0);

  std::vector<uint8_t> anims(kAnimBufferBytes);
  std::vector<uint8_t> slots(kFigureSlotBufferBytes);
  const int count = std::min(unitLib->entry_count(), kMaxTypes);
  for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 500}) {
    if (id < kFirstUnitFileId && id >= count) continue;
    read_unit_type(0, id, nullptr, nullptr, nullptr, UNIT_READ_TEMPLATE);
    if (alloc_troop(0)) read_unit_type(0, id, troops[0], anims.data(), slots.data(), 5);
    for (int mode : {CREATE_BATTLE, CREATE_PICTURE, CREATE_MOUNTED}) create_troop(id, mode);
  }
  free_unit_graphics();
  reset_data_state();
  reset_troops_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  return 0;
}
