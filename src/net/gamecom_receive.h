// The message callback of every `gameComm`: the transport calls it on its receive thread with each
// message. It checks the message's frame (length, sender) and hands setup messages to their
// handlers at once. A battle change waits in one queue, in the order the messages came, until the
// battle loop's or the deployment loop's next pass applies it (`apply_received_changes`): checked
// against the tables (indexes), then applied under the world lock. So no change lands in the middle
// of a pass, and none while the level is still loading. The end of a peer's changes (its
// SPIEL_ENDE_GEHOERT, the host's SPIEL_BEENDET, BIN_WEG, a lost connection) and the state check
// follow the changes that wait before them. A refused message changes nothing, writes one debugger
// line and counts against its connection.
#pragma once

#include <cstdint>

void gamecom_receive(uint16_t type, int32_t connection, const uint8_t* payload, uint32_t length);

// At a pass boundary (the battle and deployment loops, through `coreHooks.applyPeerChanges`): the
// messages that wait (change_queue.h), in the order they came. One pass at a time; a second caller
// meanwhile returns at once.
void apply_received_changes();

// Messages refused on a connection (0 or 1) since the session was reset.
int refused_message_count(int32_t connection);
