// The blocks of battle control in a save file, as a load meets them: the owner's reader runs over
// the bytes in memory, first only checking, then applying, and the owner writes its block again.
// The first byte picks the owner (world clock, player table, referee, command bar).
#include <cstdio>
#include <vector>

#include "battle/control/block_io.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/control/reset.h"
#include "battle/control/world_clock.h"
#include "fuzz_support.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/reset.h"

namespace {

bool load(int owner, std::FILE* f, bool* refused, bool apply) {
  switch (owner) {
    case 0: return worldClock.Load(f, refused, apply);
    case 1: return playerTable.Load(f, refused, apply);
    case 2: return referee.Load(f, refused, apply);
    default: return commandBar.Load(f, apply);
  }
}

bool save(int owner, std::FILE* f) {
  switch (owner) {
    case 0: return worldClock.Save(f);
    case 1: return playerTable.Save(f);
    case 2: return referee.Save(f);
    default: return commandBar.Save(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  if (size == 0) return 0;
  const int owner = data[0] % 4;
  const fuzz::Bytes block(data + 1, data + size);  // exactly the block, for the sanitizers
  const auto size64 = static_cast<int64_t>(block.size());
  const int64_t checked =
      read_block(block.data(), size64, [owner](std::FILE* f, bool* bad) { return load(owner, f, bad, false); });
  const int64_t applied =
      read_block(block.data(), size64, [owner](std::FILE* f, bool* bad) { return load(owner, f, bad, true); });
  if (checked != applied || applied > size64) __builtin_trap();
  std::vector<uint8_t> out;
  append_block(&out, [owner](std::FILE* f) { return save(owner, f); });
  reset_control_state();
  reset_battle_ui_state();
  return 0;
}
