// Applies the messages of abilities and ghosts from the peers of a network game: CAST_SPELL (a
// casting's start with the outcome its owner threw) and GHOST_TAKEOVER (a ghost possessing a
// figure: ghost troop, ghost figure, troop and figure taken over, int32 each).
//
// Nothing in a payload is trusted: a short payload, a troop outside the regiment slots or a figure
// outside 1..3999 drops the message, and so does a CAST_SPELL whose ability (the high nibble of the
// spell code, minus 1) is not one of the five abilities and the shared sixth (0..5).
#pragma once

#include <cstdint>

// Applies a peer's CAST_SPELL or GHOST_TAKEOVER; false for any other message type (a dropped
// message still answers true).
bool receive_ability_message(int type, const uint8_t* payload, int size);
