// A walk over a compiled action list: the size of the record at a place, from its opcode and
// payload, bounded by the bytes left in the list.
#pragma once

#include <cstdint>

// The record's bytes (opcode and payload), or 0 when fewer than 4 bytes are left, the opcode is
// not one the compiler writes, or its payload (a text without its NUL included) reaches past `left`.
int32_t action_record_size(const uint8_t* record, int32_t left);
// The record's opcode (the caller has checked that 4 bytes are there).
int32_t action_opcode(const uint8_t* record);
// The 32-bit field at `offset` of a record.
int32_t action_field(const uint8_t* record, int32_t offset);
