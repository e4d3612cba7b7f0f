// Network frames of damage, deaths, ammunition, item use, hits on structures, ability castings
// (CAST_SPELL, GHOST_TAKEOVER) and building sites (UPDATE_BRUECKE, UPDATE_TURM), as a peer sends
// them: each frame is a type byte, a length byte and that many payload bytes, applied in turn to the
// battle world of fuzz_battle.h with the game's wiring.
#include <vector>

#include "battle/troops/ability_messages.h"
#include "battle/troops/building_messages.h"
#include "battle/troops/damage_receive.h"
#include "fuzz_battle.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::wire_game_once();
  fuzz::BattleWorld world;
  for (size_t at = 0; at + 2 <= size;) {
    const int type = data[at];
    const size_t length = data[at + 1];
    at += 2;
    const size_t take = length < size - at ? length : size - at;
    std::vector<uint8_t> payload(data + at, data + at + take);  // exactly the frame, for the sanitizers
    const int n = static_cast<int>(payload.size());
    if (!receive_ability_message(type, payload.data(), n) && !receive_building_message(type, payload.data(), n))
      receive_damage_message(type, payload.data(), n);
    at += take;
  }
  return 0;
}
