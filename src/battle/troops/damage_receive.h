// Applies a peer's message of damage, death, ammunition, item use or a hit on a structure (the
// message types of `damage_messages.h`) in the remote form, so nothing is sent again.
//
// Nothing in a payload is trusted: a short payload, a figure outside 1..3999, a troop or actor
// outside the troop table, a cell off the map or a structure outside the structure table makes the
// receiver drop the whole message.
#pragma once

#include <cstdint>

// False for a message type that is not one of these; a dropped message still answers true.
bool receive_damage_message(int type, const uint8_t* payload, int size);
