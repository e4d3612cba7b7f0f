// The message callback of every `gameComm`: the transport calls it on its receive thread with each
// message. It checks the message (length, sender, indexes), then hands it to the setup handlers
// and, while battle messages flow, to the battle handlers under the world lock. A refused message
// changes nothing, writes one debugger line and counts against its connection.
#pragma once

#include <cstdint>

void gamecom_receive(uint16_t type, int32_t connection, const uint8_t* payload, uint32_t length);

// Messages refused on a connection (0 or 1) since the session was reset.
int refused_message_count(int32_t connection);
