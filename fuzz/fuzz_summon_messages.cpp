// Network frames of summoned troops and burning cells (LOAD_SINGLE_UNIT, SUMMON_GHOST,
// SET_VERBRENNT) as a peer sends them: each frame is a type byte, a byte whose bit 0 says whether
// it came from the host, a length byte and that many payload bytes, applied in turn to the battle
// world of fuzz_battle.h with the game's wiring. There is no unit archive here, so a summoned unit's
// troop is made by a stand-in for the troop creation: one figure (numbered 1000 + slot) in the slot
// the message names.
#include <vector>

#include "battle/control/burning_ground.h"
#include "battle/control/hooks.h"
#include "battle/control/summon_receive.h"
#include "battle/troops/troop_tables.h"
#include "fuzz_battle.h"
#include "fuzz_support.h"

namespace {

int make_troop(int, int mode) {
  const int slot = mode < 0 ? -mode - 1 : 1;
  if (slot < 0 || slot >= kRegimentSlots || !alloc_troop(slot) || !alloc_figure(1000 + slot, 0)) return -1;
  Troop& t = *troops[slot];
  t.figureCount = t.fullStrength = 1;
  t.figureList[0] = static_cast<uint16_t>(1000 + slot);
  figures[1000 + slot]->troop = static_cast<int16_t>(slot);
  return slot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::wire_game_once();
  controlHooks.createTroop = make_troop;
  fuzz::BattleWorld world;
  for (size_t at = 0; at + 3 <= size;) {
    const int type = data[at];
    const bool fromHost = (data[at + 1] & 1) != 0;
    const size_t length = data[at + 2];
    at += 3;
    const size_t take = length < size - at ? length : size - at;
    std::vector<uint8_t> payload(data + at, data + at + take);  // exactly the frame, for the sanitizers
    const int n = static_cast<int>(payload.size());
    if (!receive_summon_message(type, fromHost, payload.data(), n))
      receive_set_verbrennt(type, fromHost, payload.data(), n);
    at += take;
  }
  return 0;
}
