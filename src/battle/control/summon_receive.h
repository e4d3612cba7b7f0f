// Applies the host's summoning messages on a joining machine (see summon_messages.h for their
// layout). Both come only from the host: a message from another machine is dropped, and so is one
// whose troop lies outside 1..799 (LOAD_SINGLE_UNIT) or 0..799 (SUMMON_GHOST), whose summoner or
// caster names no troop slot, whose count exceeds ten, whose cell lies off the map or whose figure
// lies outside 1..3999. The host made the troop in a free slot and its figures in free figure
// slots: a message that would overwrite a standing troop or a figure in use here is dropped too.
#pragma once

#include <cstdint>

// Applies a peer's LOAD_SINGLE_UNIT or SUMMON_GHOST; false for another message type (a dropped
// message still answers true). `fromHost`: the message came from the host of the game.
bool receive_summon_message(int type, bool fromHost, const uint8_t* payload, int size);
