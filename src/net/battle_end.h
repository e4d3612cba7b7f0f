// The end of a network battle as every copy applies it. The host's SPIEL_BEENDET may reach a joiner
// before another joiner's last changes (they travel over another connection), and a joiner may
// send changes after the host decided and before it heard so. So the end does not cut every stream
// at once: each peer's battle messages still count until its own last one (the host's is
// SPIEL_BEENDET, a joiner's is SPIEL_ENDE_GEHOERT, which it sends when it hears of the end), and
// only then are battle messages off. A lost connection ends its stream too.
#pragma once

#include <cstdint>

// The battle is over (the host sent or this joiner received SPIEL_BEENDET); `connection` is the one
// whose stream ends with it (-1 none). A joiner tells the other seats that its own changes end here.
void begin_battle_end(int32_t connection);
// A peer's stream ended: its SPIEL_ENDE_GEHOERT (false when the seat does not fit the connection)
// or its lost connection.
bool receive_end_heard(int32_t connection, const uint8_t* payload);
void end_battle_stream(int32_t connection);
// Whether a battle message from `connection` is applied: battle messages flow and, once the battle
// is over, that peer's stream has not ended yet.
bool battle_stream_open(int32_t connection);
// Whether the battle is over and every connected peer's stream has ended (or no battle is ending).
bool battle_streams_drained();
// Waits at most `waitMs` (the game's clock) until `battle_streams_drained`; false when it gave up.
bool wait_for_battle_streams(int waitMs);
