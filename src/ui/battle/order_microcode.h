// The orders that the interface writes into a troop's event code: appending one instruction and
// copying one troop's code to another. The buffer lives on the level heap; its length word holds
// the bytes in use in the low 16 bits and the capacity in the high 16 bits. Every change holds
// `microcodeLock`, which the interpreter holds for a whole run, so a run never sees half an
// instruction.
#pragma once

#include <cstdint>
#include <initializer_list>

// Opcodes written by the interface.
enum : int {
  MC_GO_TO = 1,         // column, row; both complemented (-1 - value) when the troop is to run
  MC_PATROL = 2,        // point count n, then n points {column, row}
  MC_CROSSING = 120,    // sub-kind (1 bridge, 2 ferry), column, row, direction, troop
  MC_WALL = 121,        // sub-kind 4, column, row, leader column, leader row, troop
  MC_TOWER = 122,       // sub-kind 10 or 11, column, row, troop
  MC_ATTACK = 123,      // column, row, target (troop; -2 - complex for a structure; -1 none)
  MC_DEFEND = 124,      // one byte (0 active, 1 passive), column, row, target as for 123
  MC_FLAG = 125,        // opcode only
  MC_BUILD_SITE = 126,  // sub-kind 7, 12, 13 or 14, then as 121
};

// Bytes of an instruction by its opcode (a patrol of n points: 3 + 4n); 0 for an opcode the
// interface neither writes nor draws.
int microcode_instruction_size(int opcode, int patrolPoints = 0);

// Appends one instruction to the troop's code and sets its code-present flag. `length` is the
// caller's size of the instruction: it sizes the buffer, and for a patrol it gives the point count
// (length - 3) / 4, whose points are the operands as column, row pairs. Other operands are stored
// as their low 16 bits (the defence flag as a byte). A failed allocation drops the order; a failed
// growth leaves the troop without code; a buffer that would outgrow its 16-bit capacity keeps its
// code and drops the order.
void append_troop_microcode(int troop, int opcode, int length, const int32_t* operands, int count);
inline void append_troop_microcode(int troop, int opcode, int length, std::initializer_list<int32_t> operands) {
  append_troop_microcode(troop, opcode, length, operands.begin(), static_cast<int>(operands.size()));
}

// Replaces the destination's code by a copy of the source's code and code-present flag; a block
// too small is replaced by a new one (the old stays on the level heap).
void copy_troop_microcode(int destination, int source);
