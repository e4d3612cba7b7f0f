// CAST_SPELL, the message that carries a casting's start with the outcome its owner threw to the
// peers of a network game: int32 troop, int16 target troop, int16 target column, int16 target row,
// uint8 spell code, a zero byte, uint16 fail flag, two zero bytes.
#pragma once

#include <cstdint>

constexpr int kMsgCastSpell = 5;
constexpr int kCastSpellBytes = 16;

// Fills the 16 CAST_SPELL bytes of the troop; false for a troop that does not exist.
bool cast_spell_payload(int troop, uint8_t out[kCastSpellBytes]);
// Sends the troop's CAST_SPELL to all peers.
void send_cast_spell(int troop);
