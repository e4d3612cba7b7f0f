// Messages of the in-game protocol as peers send them, through the receiver's checks and handlers:
// each frame is a type byte, a flags byte (bit 0 the connection, bit 1 this machine hosts), a
// little-endian 16-bit length and that many payload bytes, applied in turn to the battle world of
// fuzz_battle.h with the game's wiring and no transport, each taken in at once as the battle loop's
// next pass takes a change that waits for it. Battle messages keep flowing and the
// control thread's pause acknowledgements stand, so no frame waits.
#include <vector>

#include "base/shared_flags.h"
#include "fuzz_battle.h"
#include "fuzz_support.h"
#include "net/game_session.h"
#include "net/gamecom_receive.h"
#include "net/reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::wire_game_once();
  fuzz::BattleWorld world;
  reset_game_session();
  for (size_t at = 0; at + 4 <= size;) {
    const uint16_t type = data[at];
    const uint8_t flags = data[at + 1];
    const size_t length = data[at + 2] | static_cast<size_t>(data[at + 3]) << 8;
    at += 4;
    const size_t take = length < size - at ? length : size - at;
    std::vector<uint8_t> payload(data + at, data + at + take);  // exactly the frame, for the sanitizers
    gameSession.isHost.store(flags & 2 ? 1 : 0);
    gameSession.battleMessagesOff.store(0);
    controlFlags.fetch_or(CONTROL_THREAD_ACK);
    gamecom_receive(type, flags & 1, payload.data(), static_cast<uint32_t>(payload.size()));
    apply_received_changes();  // the battle loop's next pass
    at += take;
  }
  reset_game_session();
  return 0;
}
